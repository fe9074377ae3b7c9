/*
 * Flies bullets along straight, turning, accelerating or swaying paths and writes the result to
 * their game objects. Launch takes an object from the supply, copies the shot's motion values into
 * a Live entry and runs its head start. From then on AfterScheduler calls Step each frame, which
 * uses Advance for the motion and Place for the position. Entries leave live_ when their object is
 * inactive or gone, their life is over or they are out of bounds.
 */
#include "platform/emitter/BulletEmitter.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/emitter/ShotPattern.h"

namespace {

// Heading 0 gives (0, -1), 90 gives (1, 0) and 180 gives (0, 1).
Vec2 HeadingDir(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return Vec2(Mathf::Sin(r), -Mathf::Cos(r));
}

Quat HeadingRotation(MovementPlane plane, Vec2 dir) {
    if (plane == MovementPlane::XZ) return LookRotation(Vec3(dir.x, 0.0f, dir.y));
    return LookRotation(Vec3(dir.x, dir.y, 0.0f), Vec3(0, 0, -1));
}

}  // namespace

BulletEmitter::BulletEmitter(Engine& engine) : EngineModule(engine) {
    live_.reserve(1024);
}

BulletEmitter& BulletEmitter::Get() {
    return Engine::Current().Module<BulletEmitter>();
}

bool BulletEmitter::Launch(const ShotFire& fire, MovementPlane plane, Vec3 origin, float headingDegrees,
                           float speed, float headStart) {
    // BeforeSceneLoad clears the supply, so launches fail until a new one is set.
    if (!supply_) return false;
    GameObject* g = supply_->TakeBullet(fire.bulletKind);
    if (!g) return false;
    Live b{};
    b.object = Handle<GameObject>(g);
    b.plane = plane;
    b.base = plane == MovementPlane::XZ ? Vec2(origin.x, origin.z) : Vec2(origin.x, origin.y);
    b.height = plane == MovementPlane::XZ ? origin.y : origin.z;
    b.heading = headingDegrees;
    b.dir = HeadingDir(headingDegrees);
    b.speed = speed;
    b.accel = fire.accel;
    b.turn = fire.turn;
    b.life = fire.life;
    b.changing = fire.speedChange;
    b.changeTo = fire.speedChangeTo;
    b.changeAfter = fire.speedChangeAfter;
    b.changeOver = fire.speedChangeOver;
    b.waveAmp = fire.waveAmplitude;
    b.waveOmega = fire.waveFrequency * 2.0f * Mathf::PI;
    b.frame = Time::frameCount();
    // Motion runs before the object is placed and activated, so the game's enable hook already
    // sees the bullet at its advanced position.
    if (headStart > 0.0f) Advance(b, headStart);
    g->transform().SetRotation(HeadingRotation(plane, b.dir));
    Place(b);
    g->SetActive(true);
    ++fired_;
    // The game's enable hook may have sent it straight back (nothing to hit it with).
    if (!g->activeSelf()) return true;
    live_.push_back(std::move(b));
    return true;
}

// With speed 10 changing to 4 after 0.5 s over 1 s, a step of 1 s from age 0 is cut in two: 0.5 s
// at 10 covers 5 units, then the speed falls to 7 and 0.5 s at the mean of 8.5 covers 4.25.
bool BulletEmitter::Advance(Live& b, float dt) const {
    // A step is cut where a speed change begins or ends, and each piece moves by its mean
    // speed: a bullet lies where its speed curve puts it, whatever the frame rate.
    float left = dt;
    for (int piece = 0; piece < 4 && left > 0.0f; ++piece) {
        float step = left;
        float v0 = b.speed;
        float v1 = b.speed;
        if (b.changing) {
            const float toStart = b.changeAfter - b.age;
            if (toStart > 1e-6f) {
                step = std::fmin(left, toStart);
            } else {
                if (!b.changeBegun) {
                    b.changeBegun = true;
                    b.changeFrom = b.speed;
                }
                const float toEnd = b.changeAfter + b.changeOver - b.age;
                step = std::fmin(left, std::fmax(toEnd, 0.0f));
                // Also handles a change with no duration: the piece has next to no length, the
                // speed jumps to changeTo, and the division by changeOver below is not reached.
                if (toEnd - step <= 1e-6f) {
                    v1 = b.changeTo;
                    b.changing = false;
                } else {
                    v1 = b.changeFrom + (b.changeTo - b.changeFrom) * ((b.age + step - b.changeAfter) / b.changeOver);
                }
            }
        } else if (b.accel != 0.0f) {
            // Braking stops at zero instead of reversing the bullet. Acceleration applies only
            // while no speed change is pending or running.
            v1 = std::fmax(0.0f, b.speed + b.accel * step);
        }
        if (b.turn != 0.0f) {
            b.heading += b.turn * step;
            b.dir = HeadingDir(b.heading);
        }
        b.base += b.dir * (0.5f * (v0 + v1) * step);
        b.speed = v1;
        b.age += step;
        left -= step;
    }
    if (b.age >= b.life) return false;
    return b.base.x >= boundsMin_.x && b.base.x <= boundsMax_.x && b.base.y >= boundsMin_.y &&
           b.base.y <= boundsMax_.y;
}

// The sway is at right angles to the heading and is added to a copy, so it does not build up in
// base. Advance's bounds test therefore ignores it.
void BulletEmitter::Place(const Live& b) const {
    Vec2 p = b.base;
    if (b.waveAmp != 0.0f) {
        const float sway = b.waveAmp * Mathf::Sin(b.waveOmega * b.age);
        p += Vec2(-b.dir.y, b.dir.x) * sway;
    }
    GameObject* g = b.object.Unchecked();
    if (b.plane == MovementPlane::XZ)
        g->transform().SetPosition(Vec3(p.x, b.height, p.y));
    else
        g->transform().SetPosition(Vec3(p.x, p.y, b.height));
}

void BulletEmitter::Step(float dt) {
    if (dt <= 0.0f) return;
    // Bullets launched in this frame already carry their head start up to its end.
    const uint64_t frame = stepping_ ? Time::frameCount() : ~uint64_t{0};
    size_t i = 0;
    while (i < live_.size()) {
        Live& b = live_[i];
        GameObject* g = b.object.Get();
        // Gone back to the pool by the game's own hand (a hit, a disabler) or destroyed.
        bool keep = g && g->activeSelf();
        if (keep && b.frame != frame) {
            const bool wasTurning = b.turn != 0.0f;
            keep = Advance(b, dt);
            if (keep) {
                Place(b);
                if (wasTurning) g->transform().SetRotation(HeadingRotation(b.plane, b.dir));
            } else {
                g->SetActive(false);
            }
        }
        if (keep) {
            ++i;
        } else {
            // The last entry fills the gap and i stays put, so that bullet is still stepped in
            // this pass. The order of live_ is not kept.
            if (i + 1 != live_.size()) live_[i] = std::move(live_.back());
            live_.pop_back();
        }
    }
}

void BulletEmitter::AfterScheduler() {
    stepping_ = true;
    Step(Time::deltaTime());
    stepping_ = false;
}

void BulletEmitter::BeforeSceneLoad() {
    // The bullets and the supply belong to the scene being torn down.
    live_.clear();
    supply_ = nullptr;
}

#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"

namespace {
constexpr float kGravity = 9.81f;

// A point uniform in the unit ball, never its centre: picked in the cube around it until
// one falls inside (about two tries in three do), which costs no sine or cube root. Its
// direction is uniform over the sphere and its distance from the centre goes as the cube
// root of a uniform draw, as the volume of a ball asks.
Vec3 RandomInBall(RandomSource& rng) {
    for (;;) {
        // One draw per statement: a call's arguments are evaluated in a different order by
        // each compiler, and the same seed must give the same effect everywhere.
        const float x = rng.Range(-1.0f, 1.0f);
        const float y = rng.Range(-1.0f, 1.0f);
        const float z = rng.Range(-1.0f, 1.0f);
        const float d2 = x * x + y * y + z * z;
        if (d2 <= 1.0f && d2 > 1e-12f) return {x, y, z};
    }
}

// Calls f on every particle system of `g` and its children, depth first (the order
// GetComponentsInChildren lists them in), without building that list: Play and Stop run on
// power-ups and effects in play.
template <class F>
void ForEachSystemIn(GameObject& g, bool includeInactive, F&& f) {
    if (!includeInactive && !g.activeInHierarchy()) return;
    for (const auto& c : g.components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && !p->IsDestroyPending()) f(*p);
    for (Transform* child : g.transform().children()) ForEachSystemIn(child->gameObject(), includeInactive, f);
}

Vec2 RandomInDisc(RandomSource& rng) {
    const float r = std::sqrt(rng.Value());
    const float phi = rng.Range(0.0f, 2.0f * Mathf::PI);
    float s = 0.0f, c = 0.0f;
    Mathf::SinCos(phi, s, c);
    return {r * c, r * s};
}
}  // namespace

void ParticleSystem::EmissionModule::SetBurst(int index, const ParticleBurst& b) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= bursts.size()) bursts.resize(static_cast<size_t>(index) + 1);
    bursts[static_cast<size_t>(index)] = b;
}

ParticleBurst ParticleSystem::EmissionModule::GetBurst(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= bursts.size()) return {};
    return bursts[static_cast<size_t>(index)];
}

void ParticleSystem::Live::Clear() {
    position.clear();
    velocity.clear();
    age.clear();
    lifetime.clear();
    size.clear();
    color.clear();
}

void ParticleSystem::Live::Reserve(size_t n) {
    position.reserve(n);
    velocity.reserve(n);
    age.reserve(n);
    lifetime.reserve(n);
    size.reserve(n);
    color.reserve(n);
}

void ParticleSystem::Live::Push(const Particle& p) {
    position.push_back(p.position);
    velocity.push_back(p.velocity);
    age.push_back(p.age);
    lifetime.push_back(p.lifetime);
    size.push_back(p.size);
    color.push_back(p.color);
}

void ParticleSystem::Live::Resize(size_t n) {
    position.resize(n);
    velocity.resize(n);
    age.resize(n);
    lifetime.resize(n);
    size.resize(n);
    color.resize(n);
}

struct ParticleSystem::Frame {
    bool world = false;
    Mat4 toWorld{1.0f};
    Quat rotation{1, 0, 0, 0};
    float scale = 1.0f;
};

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    if (slot_.registered()) slot_.world()->Remove(this);
}

void ParticleSystem::Awake() {
    if (!seeded_) {
        rng_.Seed(useAutoRandomSeed ? RenderWorld::Get().NextParticleSeed() : randomSeed);
        seeded_ = true;
    }
}

void ParticleSystem::OnEnable() {
    RenderWorld::Get().Add(this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    live_.Clear();
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0.0f;
    rateAccumulator_ = 0.0f;
    if (slot_.registered()) slot_.world()->Remove(this);
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    ForEachSystemIn(gameObject(), false, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    ForEachSystemIn(gameObject(), true, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    auto pause = [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    };
    if (!withChildren) {
        pause(*this);
        return;
    }
    ForEachSystemIn(gameObject(), true, pause);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        live_.Clear();
        return;
    }
    ForEachSystemIn(gameObject(), true, [](ParticleSystem& p) { p.live_.Clear(); });
}

void ParticleSystem::PlaySelf() {
    // An inactive or disabled system does not play (its activation decides, by playOnAwake).
    if (!slot_.registered() || state_ == State::Playing) return;
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (!seeded_) Awake();
    if (!useAutoRandomSeed && live_.count() == 0) rng_.Seed(randomSeed);
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0f;
    rateAccumulator_ = 0.0f;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0.0f;
    rateAccumulator_ = 0.0f;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) live_.Clear();
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) Awake();
    EmitMany(count);
}

float ParticleSystem::EmitterScale() const {
    const Vec3 s = glm::abs(transform().lossyScale());
    return std::max(s.x, std::max(s.y, s.z));
}

size_t ParticleSystem::Capacity() const {
    const size_t cap = static_cast<size_t>(std::max(main.maxParticles, 0));
    return live_.count() < cap ? cap - live_.count() : 0;
}

void ParticleSystem::Reserve(size_t extra) {
    const size_t needed = live_.count() + extra;
    if (needed <= live_.age.capacity()) return;
    // Room at once for twice what the settings keep alive (a steady rate over the longest
    // life, plus the bursts of every loop a particle can live through), so a running effect
    // stops growing after its first moments.
    double steady = 0.0;
    if (emission.enabled) {
        const double life = std::max(main.startLifetime.max, main.startLifetime.min);
        steady = static_cast<double>(std::max(emission.rateOverTime.max, emission.rateOverTime.min)) * life;
        double perLoop = 0.0;
        for (const ParticleBurst& b : emission.bursts) {
            const double count = std::max(0, std::max(b.minCount, b.maxCount));
            double firings = b.cycleCount > 0 ? b.cycleCount : 1.0;
            if (b.cycleCount <= 0 && b.repeatInterval > 0.0f)
                firings = std::ceil(std::max(0.0f, Duration() - b.time) / b.repeatInterval);
            perLoop += count * std::min(firings, 1e6);
        }
        const double loops = main.loop ? std::ceil(life / Duration()) + 1.0 : 1.0;
        steady += perLoop * std::min(loops, 1e6);
    }
    const double cap = static_cast<double>(std::max(main.maxParticles, 0));
    const double room = std::min(cap, std::max(2.0 * steady, 2.0 * static_cast<double>(live_.age.capacity())));
    live_.Reserve(std::max(needed, static_cast<size_t>(room > 0.0 ? room : 0.0)));
}

void ParticleSystem::EmitMany(int count) {
    const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), Capacity());
    if (n == 0) return;
    Reserve(n);
    Frame frame;
    frame.world = main.simulationSpace == ParticleSimulationSpace::World;
    if (frame.world) {
        frame.toWorld = transform().localToWorldMatrix();
        frame.rotation = transform().rotation();
        frame.scale = EmitterScale();
    }
    for (size_t i = 0; i < n; ++i) EmitOne(frame);
}

void ParticleSystem::EmitOne(const Frame& frame) {
    if (Capacity() == 0) return;
    Vec3 pos(0), dir(0, 0, 1);
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere: {
                const Vec3 p = RandomInBall(rng_);
                const float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
                dir = p / d;
                if (shape.shapeType == ParticleShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                pos = dir * (shape.radius * d);
                break;
            }
            case ParticleShapeType::Cone: {
                const Vec2 d = RandomInDisc(rng_);
                const float spread = Mathf::Tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                pos = Vec3(d * shape.radius, 0.0f);
                dir = glm::normalize(Vec3(d * spread, 1.0f));
                break;
            }
            case ParticleShapeType::Box:
            {
                // One draw per statement: the order of a call's arguments differs between
                // compilers, and the same seed must give the same effect everywhere.
                const float x = rng_.Range(-0.5f, 0.5f);
                const float y = rng_.Range(-0.5f, 0.5f);
                const float z = rng_.Range(-0.5f, 0.5f);
                pos = Vec3(x, y, z) * shape.boxSize;
                break;
            }
        }
    }
    Particle p;
    p.lifetime = main.startLifetime.Pick(rng_);
    if (!(p.lifetime > 1e-3f)) p.lifetime = 1e-3f;  // also catches NaN, which would never die
    const float speed = main.startSpeed.Pick(rng_);
    p.size = main.startSize.Pick(rng_);
    p.color = main.startColor.Pick(rng_);
    if (frame.world) {
        p.position = Vec3(frame.toWorld * Vec4(pos, 1.0f));
        p.velocity = frame.rotation * dir * (speed * frame.scale);
        p.size *= frame.scale;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    live_.Push(p);
}

int ParticleSystem::BurstFirings(const ParticleBurst& b, float at, float duration) const {
    // Firings at b.time + k * interval that lie before `at` (and before the loop's end).
    const float end = std::min(at, duration);
    if (end <= b.time) return 0;
    // A zero (or unreadable) interval would fire endlessly at one instant; read it as one
    // firing. Counts are capped so absurd content cannot overflow.
    double fired = 1.0;
    if (b.repeatInterval > 0.0f) fired = std::ceil((static_cast<double>(end) - b.time) / b.repeatInterval);
    if (b.cycleCount > 0) fired = std::min(fired, static_cast<double>(b.cycleCount));
    return static_cast<int>(std::min(fired, 1e7));
}

void ParticleSystem::EmitSpan(float from, float to, float dt) {
    const float duration = Duration();
    for (const ParticleBurst& b : emission.bursts) {
        const int n = BurstFirings(b, to, duration) - BurstFirings(b, from, duration);
        for (int k = 0; k < n; ++k) {
            if (b.probability < 1.0f && rng_.Value() > b.probability) continue;
            const int lo = std::max(0, std::min(b.minCount, b.maxCount)),
                      hi = std::max(0, std::max(b.minCount, b.maxCount));
            const int count = lo == hi ? lo : rng_.Range(lo, hi == INT32_MAX ? hi : hi + 1);
            EmitMany(count);
        }
    }
    float rate = emission.rateOverTime.Pick(rng_);
    rate = rate > 0.0f ? std::min(rate, 1e6f) : 0.0f;  // NaN and negatives emit nothing
    if (rate > 0.0f && dt > 0.0f) {
        rateAccumulator_ += rate * (to - from);
        const float whole = std::floor(rateAccumulator_);
        rateAccumulator_ -= whole;
        EmitMany(static_cast<int>(std::min(whole, static_cast<float>(Capacity()))));
    }
}

void ParticleSystem::Advance(float dt) {
    if (state_ == State::Paused) return;
    if (state_ == State::Stopped && live_.count() == 0) return;
    dt *= main.simulationSpeed;
    if (!(dt > 0.0f)) return;

    // Age and move the living particles first, so ones born this step start at age 0.
    Vec3 gravity(0, -kGravity * main.gravityModifier, 0);
    if (main.simulationSpace == ParticleSimulationSpace::Local && main.gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    // Gravity off adds nothing (its vector is all zeros), so the velocities are left alone.
    const bool falls = main.gravityModifier != 0.0f;
    const Vec3 fall = gravity * dt;
    const size_t n = live_.count();
    Vec3* __restrict position = live_.position.data();
    Vec3* __restrict velocity = live_.velocity.data();
    float* __restrict age = live_.age.data();
    float* __restrict lifetime = live_.lifetime.data();
    float* __restrict size = live_.size.data();
    Color* __restrict color = live_.color.data();
    size_t alive = 0;
    for (size_t i = 0; i < n; ++i) {
        const float a = age[i] + dt;
        if (a >= lifetime[i]) continue;
        const Vec3 v = falls ? velocity[i] + fall : velocity[i];
        position[alive] = position[i] + v * dt;
        velocity[alive] = v;
        age[alive] = a;
        lifetime[alive] = lifetime[i];
        size[alive] = size[i];
        color[alive] = color[i];
        ++alive;
    }
    if (alive != n) live_.Resize(alive);

    if (state_ != State::Playing) return;
    if (emitting_ && emission.enabled) {
        const float duration = Duration();
        float remaining = dt;
        // A long step may cross several loop ends; walk them one loop at a time.
        while (remaining > 0.0f && emitting_) {
            const float span = std::min(remaining, duration - time_);
            EmitSpan(time_, time_ + span, span);
            time_ += span;
            remaining -= span;
            if (time_ >= duration) {
                if (main.loop) {
                    time_ = 0.0f;
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    } else if (emitting_) {
        // Emission module off: time still runs, so a non-looping system still ends.
        time_ += dt;
        if (time_ >= Duration()) {
            if (main.loop)
                time_ = std::fmod(time_, Duration());
            else {
                time_ = Duration();
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && live_.count() == 0) state_ = State::Stopped;
}

Particle ParticleSystem::particle(size_t i) const {
    Particle p;
    p.position = live_.position[i];
    p.velocity = live_.velocity[i];
    p.age = live_.age[i];
    p.lifetime = live_.lifetime[i];
    p.size = live_.size[i];
    p.color = live_.color[i];
    return p;
}

void ParticleSystem::WorldParticle(size_t index, Vec3& position, float& size, Color& color) const {
    const float t = Mathf::Clamp01(live_.age[index] / live_.lifetime[index]);
    size = live_.size[index] * Mathf::LerpUnclamped(1.0f, overLifetime.endSizeMultiplier, t);
    color = live_.color[index];
    if (overLifetime.fadeOut) color.a *= 1.0f - t;
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        position = live_.position[index];
    } else {
        position = transform().TransformPoint(live_.position[index]);
        size *= EmitterScale();
    }
}

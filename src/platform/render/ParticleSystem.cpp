#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"

namespace {
constexpr float kGravity = 9.81f;

Vec3 RandomUnitVector(RandomSource& rng) {
    const float z = rng.Range(-1.0f, 1.0f);
    const float phi = rng.Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * Mathf::Cos(phi), r * Mathf::Sin(phi), z};
}

Vec2 RandomInDisc(RandomSource& rng) {
    const float r = std::sqrt(rng.Value());
    const float phi = rng.Range(0.0f, 2.0f * Mathf::PI);
    return {r * Mathf::Cos(phi), r * Mathf::Sin(phi)};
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
    particles_.clear();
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
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>()) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        p->StopSelf(behavior);
}

void ParticleSystem::Pause(bool withChildren) {
    auto pause = [](ParticleSystem* p) {
        if (p->state_ == State::Playing) p->state_ = State::Paused;
    };
    if (!withChildren) {
        pause(this);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) pause(p);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        particles_.clear();
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        p->particles_.clear();
}

void ParticleSystem::PlaySelf() {
    // An inactive or disabled system does not play (its activation decides, by playOnAwake).
    if (!slot_.registered() || state_ == State::Playing) return;
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (!seeded_) Awake();
    if (!useAutoRandomSeed && particles_.empty()) rng_.Seed(randomSeed);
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
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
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
    return particles_.size() < cap ? cap - particles_.size() : 0;
}

void ParticleSystem::EmitMany(int count) {
    const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), Capacity());
    for (size_t i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (Capacity() == 0) return;
    Vec3 pos(0), dir(0, 0, 1);
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere: {
                dir = RandomUnitVector(rng_);
                if (shape.shapeType == ParticleShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                pos = dir * (shape.radius * Mathf::Cbrt(rng_.Value()));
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
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * (speed * EmitterScale());
        p.size *= EmitterScale();
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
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
    if (state_ == State::Stopped && particles_.empty()) return;
    dt *= main.simulationSpeed;
    if (!(dt > 0.0f)) return;

    // Age and move the living particles first, so ones born this step start at age 0.
    Vec3 gravity(0, -kGravity * main.gravityModifier, 0);
    if (main.simulationSpace == ParticleSimulationSpace::Local && main.gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[alive++] = p;
    }
    particles_.resize(alive);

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
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::WorldParticle(size_t index, Vec3& position, float& size, Color& color) const {
    const Particle& p = particles_[index];
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    size = p.size * Mathf::LerpUnclamped(1.0f, overLifetime.endSizeMultiplier, t);
    color = p.color;
    if (overLifetime.fadeOut) color.a *= 1.0f - t;
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        position = p.position;
    } else {
        position = transform().TransformPoint(p.position);
        size *= EmitterScale();
    }
}

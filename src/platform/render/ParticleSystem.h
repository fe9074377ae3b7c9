#pragma once
// A particle emitter simulated on the engine clock (scaled time unless told otherwise),
// headless as well as in a window: the same run gives the same particles. Each system has
// its own random source (seeded from the engine's seed and creation order), so effects
// never consume the game's random numbers.
//
// Emission: a continuous rate over time plus bursts. A burst fires `count` particles at
// `time` into each loop of `duration`, then again every `repeatInterval` for `cycleCount`
// firings in all (0 = as often as fits in the loop). Counts are exact: a burst of n emits n
// (up to maxParticles alive). Emission happens in the frame's simulation step after
// LateUpdate; particles born in a step start with age 0.
//
// Playback: Play starts (or resumes) emission; Stop ends it — by default the living
// particles finish their lives, or they are cleared at once. A non-looping system stops
// emitting after `duration` and reads as playing until its last particle dies. Play and
// Stop reach child systems unless told not to. Deactivating the object clears the system;
// activating it plays it again when playOnAwake is set. Play on an inactive system does nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Random.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

// A constant, or a uniform pick between two values.
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a number
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick(RandomSource& rng) const { return min == max ? min : rng.Range(min, max); }
};

// A constant colour, or a random blend between two.
struct ColorRange {
    Color min = Color::White(), max = Color::White();
    ColorRange() = default;
    ColorRange(const Color& c) : min(c), max(c) {}  // NOLINT
    ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
    Color Pick(RandomSource& rng) const { return min == max ? min : Lerp(min, max, rng.Value()); }
};

struct ParticleBurst {
    float time = 0.0f;
    int minCount = 30, maxCount = 30;
    int cycleCount = 1;  // 0 = repeat for as long as the loop lasts
    float repeatInterval = 0.01f;
    float probability = 1.0f;
    ParticleBurst() = default;
    ParticleBurst(float time_, int count, int cycles = 1, float interval = 0.01f)
        : time(time_), minCount(count), maxCount(count), cycleCount(cycles), repeatInterval(interval) {}
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Sphere, Hemisphere, Cone, Box };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// One particle as the system keeps it (particle(i) reads one; the system itself keeps each
// field in an array of its own).
struct Particle {
    Vec3 position{0, 0, 0};  // in the simulation space
    Vec3 velocity{0, 0, 0};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color = Color::White();
};

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    struct MainModule {
        float duration = 5.0f;  // seconds per loop (at least 0.05)
        bool loop = true;
        FloatRange startLifetime{5.0f};
        FloatRange startSpeed{5.0f};
        FloatRange startSize{1.0f};
        ColorRange startColor;
        float gravityModifier = 0.0f;  // times 9.81 m/s² downwards
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
    } main;

    struct EmissionModule {
        bool enabled = true;
        FloatRange rateOverTime{10.0f};  // particles per second
        std::vector<ParticleBurst> bursts;
        int burstCount() const { return static_cast<int>(bursts.size()); }
        void SetBursts(std::vector<ParticleBurst> b) { bursts = std::move(b); }
        void SetBurst(int index, const ParticleBurst& b);
        ParticleBurst GetBurst(int index) const;
    } emission;

    struct ShapeModule {
        bool enabled = true;
        ParticleShapeType shapeType = ParticleShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;  // cone spread, degrees
        Vec3 boxSize{1, 1, 1};
    } shape;

    // Simple changes over a particle's life.
    struct LifetimeModule {
        bool fadeOut = false;            // alpha falls to 0 at death
        float endSizeMultiplier = 1.0f;  // size at death relative to start (linear)
    } overLifetime;

    struct RendererModule {
        std::shared_ptr<Material> material;  // colour multiplies the particles'; may be null
        bool additive = false;               // glows add light instead of covering
        bool round = true;                   // soft round sprites; false = square quads
    } renderer;

    // Seed used when useAutoRandomSeed is off (applied on the next Play from idle).
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits n particles now, playing or not.
    void Emit(int count);
    // Makes room now for what the settings keep alive (the room a first emission would
    // make), so a system built ahead of play does not grow its buffers in play. Done for
    // every system when its template or scene is built.
    void ReserveForSettings() { Reserve(1); }
    void OnBuilt() override { ReserveForSettings(); }

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Playing, or still has living particles.
    bool IsAlive() const { return state_ != State::Stopped || live_.count() != 0; }
    // Playback position in the current loop, seconds.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(live_.count()); }
    // The living particles, oldest first: positions in the simulation space, or one whole.
    const std::vector<Vec3>& positions() const { return live_.position; }
    Particle particle(size_t index) const;

    // A particle as drawn: world position, world size and current colour.
    void WorldParticle(size_t index, Vec3& position, float& size, Color& color) const;

    // One simulation step of the frame's time (RenderWorld calls it after LateUpdate).
    void Advance(float deltaSeconds);

    RenderSlot& renderSlot() { return slot_; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    struct Frame;  // the emitter's placement, read once for all particles born in a step
    void EmitOne(const Frame& frame);
    void EmitMany(int count);
    void Reserve(size_t extra);
    size_t Capacity() const;  // how many more may live at once
    // Emission for loop time [from, to) within one loop.
    void EmitSpan(float from, float to, float dt);
    int BurstFirings(const ParticleBurst& b, float at, float duration) const;
    float Duration() const { return main.duration > 0.05f ? main.duration : 0.05f; }
    float EmitterScale() const;

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.0f;
    float rateAccumulator_ = 0.0f;
    // Structure of arrays: the step reads and writes positions, velocities and ages in
    // tight loops; sizes and colours are only carried along.
    struct Live {
        std::vector<Vec3> position, velocity;
        std::vector<float> age, lifetime, size;
        std::vector<Color> color;
        size_t count() const { return age.size(); }
        void Clear();
        void Reserve(size_t n);
        void Push(const Particle& p);
        void Resize(size_t n);
    } live_;
    RandomSource rng_;
    bool seeded_ = false;
    RenderSlot slot_;
};

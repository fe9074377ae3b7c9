#pragma once
// The bullet-pattern emitter: moves every bullet the shot controllers have fired, once a
// frame on scaled time (so a time scale of 0 holds them where they are). Bullets live in
// one plain array of small structs; the step walks it with no virtual call and no
// allocation, writing each bullet's position to its object.
//
// What it leaves to its caller: the bullet objects come from a BulletSupply the game sets
// (its pools of enemy bullets); what a bullet does on contact is the game's. A bullet
// whose object goes inactive (it hit the player, met a disabler) is dropped from the
// array; one whose life ends or that leaves the field bounds is deactivated here, which
// returns it to the game's pool.
//
// Main thread only. Fire from components' Update or callbacks; the step runs after delayed
// calls and routines, alongside the tweens.
#include <cstdint>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class GameObject;
struct ShotFire;

// What the game supplies: bullet objects by kind (the index of the kind's name in the list
// the patterns were loaded with).
class BulletSupply {
public:
    virtual ~BulletSupply() = default;
    // An inactive bullet of that kind, or nullptr when none can be had. The emitter places
    // it and activates it.
    virtual GameObject* TakeBullet(int kind) = 0;
};

enum class MovementPlane : uint8_t {
    XZ,  // the playfield: across (x) and up the screen (z), at a fixed height
    XY,  // upright: across and up (y)
};

class BulletEmitter : public EngineModule {
public:
    explicit BulletEmitter(Engine& engine);

    static BulletEmitter& Get();

    void SetSupply(BulletSupply* supply) { supply_ = supply; }
    BulletSupply* supply() const { return supply_; }

    // Bullets leave the field (and go back to their pool) outside these bounds, in plane
    // coordinates (u across, v up the screen). Default: generous around the playfield.
    void SetBounds(Vec2 min, Vec2 max) {
        boundsMin_ = min;
        boundsMax_ = max;
    }
    // Expected live bullets; the array grows past it if need be (an allocation then).
    void Reserve(size_t bullets) { live_.reserve(bullets); }

    // Launches one bullet of `fire` from `origin` (world) heading `headingDegrees` in the
    // plane at `speed`. `headStart` seconds of flight are run at once: the time between
    // the moment the pattern meant to fire and the end of the frame, so volleys land
    // exactly where their timing puts them whatever the frame rate. False when the supply
    // had no bullet.
    bool Launch(const ShotFire& fire, MovementPlane plane, Vec3 origin, float headingDegrees, float speed,
                float headStart);

    size_t liveCount() const { return live_.size(); }
    // Bullets launched since the engine started (for run summaries).
    uint64_t bulletsFired() const { return fired_; }

    // One step of every live bullet by `dt` seconds. The frame hook calls it with the
    // scaled frame time and leaves out bullets launched in the same frame; called directly
    // (benchmarks) it moves them all.
    void Step(float dt);

    void AfterScheduler() override;
    void BeforeSceneLoad() override;

private:
    struct Live {
        Handle<GameObject> object;
        Vec2 base;        // plane position without the wave
        Vec2 dir;         // unit heading
        float heading;    // degrees
        float speed;
        float accel;
        float turn;       // degrees per second
        float age;
        float life;
        float height;     // the fixed third coordinate
        float changeFrom; // speed change: start speed (set when it begins)
        float changeTo;
        float changeAfter;
        float changeOver;
        float waveAmp;
        float waveOmega;  // radians per second
        MovementPlane plane;
        bool changing;    // a speed change is pending or running
        bool changeBegun;
        uint64_t frame;   // the frame it was launched in (it does not move again that frame)
    };
    // Advances one bullet; false when its life is over or it left the bounds.
    bool Advance(Live& b, float dt) const;
    void Place(const Live& b) const;

    BulletSupply* supply_ = nullptr;
    std::vector<Live> live_;
    Vec2 boundsMin_{-30.0f, -30.0f};
    Vec2 boundsMax_{30.0f, 60.0f};
    uint64_t fired_ = 0;
    bool stepping_ = false;  // inside the frame hook (a direct Step moves every bullet)
};

#pragma once
// A shot controller (Component): runs an ordered list of (pattern, delay after) entries
// from its object's position, firing through the BulletEmitter. It keeps its own clock on
// scaled frame time, so a time scale of 0 freezes it mid-pattern.
//
// Starting: StartShotRoutine() on a controller that is idle begins at the first entry. On
// a controller that is still running it starts over from the first entry at once (the
// bullets already fired keep flying): the newest start wins, so a sequence that starts a
// controller every 0.8 s gets the opening of the pattern every 0.8 s, never a backlog.
// With `loop` the list begins again after its last entry; without it the controller goes
// idle. With `startWhenCreated` it starts by itself before its first update, and again
// each time its object comes back from a pool. Disabling it (or its object) stops it.
//
// Per update it allocates nothing: the run state is a few numbers and a fixed stack.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/emitter/BulletEmitter.h"
#include "platform/emitter/ShotPattern.h"

class ShotController : public Component {
public:
    struct Entry {
        const ShotPattern* pattern = nullptr;
        float delayAfter = 0.0f;  // seconds after the pattern's run before the next entry
    };

    MovementPlane plane = MovementPlane::XZ;
    // In the x–z plane, bullets fly at the height the pattern's origin gives above the
    // ground (y = 0) rather than above the shooter: a shooter that rises still fires along
    // the playfield.
    bool groundPlane = false;
    bool startWhenCreated = false;
    bool loop = false;
    // Aimed fire turns toward this object; with none it goes straight down the screen.
    Handle<GameObject> aimTarget;

    // The game's preset for bosses: the playfield plane (x–z, at the ground), and starting
    // by itself and looping exactly when `shouldLoop`.
    void ResetToGorlundDefault(bool shouldLoop);
    void AddPattern(const ShotPattern* pattern, float delayAfter);
    void ClearPatterns();
    const std::vector<Entry>& entries() const { return entries_; }

    void StartShotRoutine();
    void StopShotRoutine();
    bool IsShooting() const { return running_; }
    // Times StartShotRoutine has begun a run (tests and summaries).
    int startCount() const { return startCount_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Runs the controller's clock by `dt` seconds (Update does it with the scaled frame time).
    void Advance(float dt);

private:
    struct RepeatFrame {
        int begin = 0;
        int left = 0;
    };
    void BeginEntry(int index);
    // Runs ops until one needs time; false when the entry's ops are used up.
    bool RunOps(float& budget);
    void Fire(const ShotFire& fire, float headStart);
    float FacingDegrees() const;

    std::vector<Entry> entries_;
    bool running_ = false;
    bool startedOnce_ = false;
    int startCount_ = 0;
    int entry_ = 0;
    int pc_ = 0;
    float wait_ = 0.0f;
    bool inDelayAfter_ = false;
    RepeatFrame stack_[ShotPattern::kMaxRepeatDepth];
    int depth_ = 0;
    float lastDirection_ = 0.0f;
    float lastSpeed_ = 0.0f;
};

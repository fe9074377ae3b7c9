#pragma once
// Shot patterns: what a shot controller fires, as data. A pattern is a small program of
// fire, wait and repeat steps (nested to any depth up to kMaxRepeatDepth), compiled once
// at load into a flat list of ops that a controller walks without allocating.
//
// Directions are angles in degrees in the movement plane: 0 points down the screen (toward
// the player, −z), 90 points to +x. A fire step's direction is one of
//   aim       toward the controller's aim target, plus the value
//   absolute  the value itself
//   relative  the shooter's own facing, plus the value
//   sequence  the centre direction of the previous fire in this run, plus the value
// and its speed is absolute or "sequence" (the previous fire's speed plus the value).
// One fire puts out `count` bullets spread evenly over `spread` degrees around that
// direction (a spread of 360 or more is a ring: count bullets 360/count apart).
//
// What this leaves to others: the loader (PatternLibrary) checks the file; the controller
// runs the ops; the emitter moves the bullets; the game supplies the bullet objects.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"

class ContentNode;
class ContentFile;

enum class ShotDirection : uint8_t { Aim, Absolute, Relative, Sequence };
enum class ShotSpeed : uint8_t { Absolute, Sequence };

// How each bullet of one fire step is launched and how it moves afterwards.
struct ShotFire {
    int count = 1;
    float spread = 0.0f;      // degrees over which the count is spread; ≥ 360: a full ring
    ShotDirection directionType = ShotDirection::Aim;
    float direction = 0.0f;   // degrees (see above)
    float jitter = 0.0f;      // degrees: each bullet turns by a random amount in ±jitter/2
    ShotSpeed speedType = ShotSpeed::Absolute;
    float speed = 6.0f;       // units per second
    float speedStep = 0.0f;   // units per second added for each later bullet of the same fire
    float speedJitter = 0.0f; // units per second: random ±speedJitter/2 per bullet
    float accel = 0.0f;       // units per second², along the heading
    float turn = 0.0f;        // degrees per second the heading turns (curving shots)
    // Speed change: from `after` seconds of flight, the speed goes linearly to `to` over
    // `over` seconds (then accel carries on from there).
    bool speedChange = false;
    float speedChangeTo = 0.0f;
    float speedChangeAfter = 0.0f;
    float speedChangeOver = 0.0f;
    // Wave: the bullet sways across its heading, amplitude units at frequency Hz.
    float waveAmplitude = 0.0f;
    float waveFrequency = 0.0f;
    float life = 8.0f;        // seconds of flight before the bullet returns to its pool
    int bulletKind = 0;       // index in the kinds the library was loaded with
};

// One compiled op. Repeat ops bracket their body: RepeatBegin holds the count and the index
// of its RepeatEnd; RepeatEnd holds the index of its RepeatBegin.
struct ShotOp {
    enum class Kind : uint8_t { Fire, Wait, RepeatBegin, RepeatEnd };
    Kind kind = Kind::Wait;
    int arg = 0;          // Fire: index in ShotPattern::fires; Repeat*: the partner op's index
    int count = 0;        // RepeatBegin: times the body runs
    float seconds = 0.0f; // Wait
};

struct ShotPattern {
    static constexpr int kMaxRepeatDepth = 8;

    std::string name;
    Vec3 origin{0, 0, 0};  // where bullets leave, relative to the shooter (world axes)
    std::vector<ShotFire> fires;
    std::vector<ShotOp> ops;

    // Seconds one run takes (its waits; repeats multiplied out).
    float Duration() const;
    // Bullets one run puts out.
    int BulletCount() const;
};

// Every pattern of one content file, by name. Patterns are read once and then shared:
// controllers hold pointers to them, so a library must outlive the controllers using it.
class PatternLibrary {
public:
    // Reads {"patterns": {name: pattern, …}}. `bulletKinds` are the names a fire step may
    // give as its "bullet"; the first is the default. Raises ContentError with the file,
    // field and reason on anything malformed.
    static PatternLibrary Read(const ContentFile& file, const std::vector<std::string>& bulletKinds);

    const ShotPattern* Find(const std::string& name) const;
    const std::map<std::string, ShotPattern>& patterns() const { return patterns_; }
    bool empty() const { return patterns_.empty(); }

    // One pattern from its JSON node (also used for patterns written inline elsewhere).
    static ShotPattern ReadPattern(const std::string& name, const ContentNode& node,
                                   const std::vector<std::string>& bulletKinds);

private:
    std::map<std::string, ShotPattern> patterns_;
};

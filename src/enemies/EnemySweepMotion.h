#pragma once
// The looping animation a sweeping enemy's template carries: from where the wave put it, a
// side-to-side sweep (EnemySweep) or a circle (EnemySweepRound), one shape per `period`,
// while the whole pattern slides down the screen at `descentSpeed`. A looping tween of a
// phase drives it, made once per life on the enemy's first frame (after the wave placed it);
// it moves the enemy's health bar with it.
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"

class EnemySweep;

class EnemySweepMotion : public Component {
public:
    enum class Shape { Sweep, Round };

    Shape shape = Shape::Sweep;
    float width = 3.0f;         // sweep: farthest x from the start; round: the circle's radius
    float period = 3.0f;        // seconds per sweep or circle
    float descentSpeed = 3.0f;  // units per second down the screen

    void OnEnable() override { started = false; }
    void Update() override;
    void OnDisable() override { motion.Kill(); }

    bool started = false;
    Vec3 anchor{0};  // where this life's motion began
    Tween motion;

    // Where the animation puts the enemy `seconds` into its life, for a phase in [0, 1).
    Vec3 PositionAt(float phase, float seconds) const;

private:
    void Begin();
    // The enemy whose bar follows the motion, kept here so the tween's setter captures only
    // `this` and fits in the function's own room (a new life allocates nothing).
    Handle<EnemySweep> owner_;
};

#pragma once
// The jumping enemy: hops 2 units up and back every 0.6 s (0.3 s up, 0.3 s down) while it
// drifts down the screen. The hopping starts on the first frame of each life.
#include "enemies/EnemyNormal.h"

class EnemyJumpy : public EnemyNormal {
public:
    static constexpr float kJumpHeight = 2.0f;
    static constexpr float kHalfJumpSeconds = 0.3f;  // up, then down: one hop every 0.6 s

    bool motionStarted = false;

    void ExtraFunctionOnEnable() override { motionStarted = false; }
    void Update() override;
    void OnDisable() override;

private:
    // One looping hop (made once per life, so hopping allocates nothing per hop).
    void StartJumping();
};

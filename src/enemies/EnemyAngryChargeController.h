#pragma once
// The charge warning shown on the lane a charging enemy is about to rush down: a fixed lane
// marker and a moving marker that runs down it five times (0.35 s a run, 1.75 s in all),
// then both hide. Lives on the world canvas; the enemy (or boss) that owns it places it and
// calls AnimatingChargeImage. A new call restarts a warning that is still running.
#include <vector>

#include "platform/GameObject.h"
#include "platform/tween/Tween.h"

class EnemyAngryChargeController : public Component {
public:
    // [0] the moving marker, [1] the fixed lane marker (set by the template).
    std::vector<Handle<GameObject>> chargeImages;
    Sequence chargeTween0;

    static constexpr int kRuns = 5;
    static constexpr float kRunSeconds = 0.35f;
    static constexpr float kRunStartZ = 3.0f;  // local z of the moving marker at each run's start
    static constexpr float kRunEndZ = 21.0f;

    void AnimatingChargeImage();
    void TurnOff();

    void OnDestroy() override { chargeTween0.Kill(); }

private:
    void ShowImages(bool shown);
};

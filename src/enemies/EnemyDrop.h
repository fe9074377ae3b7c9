#pragma once
// The drop enemy: falls into the playfield from high above, waits half a second and then
// rushes down past the vehicle to z = -10, where it leaves (no drop, no score).
//
// Its motion starts on the first frame of each life (after the wave has placed it), so a
// pooled copy drops in every time it is used, not only the first.
#include "enemies/EnemyNormal.h"

class EnemyDrop : public EnemyNormal {
public:
    static constexpr float kStartHeight = 20.0f;
    static constexpr float kFallSeconds = 0.5f;
    static constexpr float kWaitSeconds = 0.5f;
    static constexpr float kRushToZ = -10.0f;
    static constexpr float kRushSeconds = 2.0f;

    void ExtraFunctionOnEnable() override { motionStarted = false; }
    void Update() override;
    void OnDisable() override;

    bool motionStarted = false;

private:
    void StartMotion();
};

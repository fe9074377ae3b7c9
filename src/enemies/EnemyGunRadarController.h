#pragma once
// The volume around an enemy gun that lends the gun its target: whatever enters it (the
// layer matrix lets only the player in) becomes the target, leaving clears it. It keeps
// the world rotation it was made with, so it does not turn with its gun.
#include "platform/GameObject.h"

class EnemyGunController;

class EnemyGunRadarController : public Component {
public:
    // The radar's own layer: it meets the player and nothing else.
    static constexpr int kLayer = 22;

    Handle<EnemyGunController> enemyGunInstance;  // the gun it serves (its parent's, when unset)
    Quat rotation{1, 0, 0, 0};                     // world rotation at creation

    void Awake() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

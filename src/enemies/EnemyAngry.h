#pragma once
// The charging enemy: drifts like any other until its first hit, then stands and shakes for
// 2 s while turning red and showing the charge warning on its lane, and rushes down the
// screen at 50 units a second with a dust trail. It stops blinking on hits for good once it
// has charged. Each keeps its own lane warning, built with it (not at its first charge).
#include "enemies/EnemyNormal.h"
#include "platform/tween/Tween.h"

class EnemyAngryChargeController;
class ParticleSystem;

class EnemyAngry : public EnemyNormal {
public:
    static constexpr float kChargeSeconds = 2.0f;  // shaking in place before the rush
    static constexpr float kChargeSpeed = 50.0f;   // units per second down the screen

    bool isChargingForward = false;
    Tween shakingTween;
    Tween redTween;
    Handle<GameObject> dustTrail;     // shown while it rushes (template)
    Prefab enemyAngryChargeTemplate;  // the charge warning (template)
    Handle<EnemyAngryChargeController> enemyAngryChargeInstance;

    void OnAwakeFunction() override;
    void ExtraFunctionOnEnable() override;
    void OnStartFunction() override;
    void SpecialEffectOnFirstHit() override;
    void Update() override;
    void OnDisable() override;

    void ChargeForward();

private:
    void ShowDust(bool shown);
    // Its own lane warning, built asleep when the enemy wakes and shown at every charge.
    EnemyAngryChargeController* ChargeWarning();
};

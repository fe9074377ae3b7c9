#pragma once
// The cheeky enemy: drops in with a bounce, sits for `cheekyAppearDuration` seconds and then
// flies off up the screen (no drop, no score). Player and sidekick bullets hurt it anywhere
// on the screen. Each time its health bar falls past the next threshold (0.9, 0.85, 0.8 ...)
// it dodges sideways and sheds a few coins; destroyed, it pays a heap more.
#include "enemies/EnemyNormal.h"

class EnemyCheeky : public EnemyNormal {
public:
    static constexpr float kFirstThreshold = 0.9f;
    static constexpr float kThresholdStep = 0.05f;

    float currentHitTreshold = kFirstThreshold;
    int direction = 1;
    int minCoinWhenHit = 1, maxCoinWhenHit = 2;              // inclusive (template)
    int minCoinWhenDestroyed = 4, maxCoinWhenDestroyed = 6;  // inclusive (template)
    float cheekyAppearDuration = 2.0f;                       // seconds at rest (template)
    int currentHitCount = 1;

    void SetInitialPosition(Vec3 localPos, bool shouldFlyDown) override;
    void ExtraFunctionOnEnable() override;
    void OnEnemyDestroyed() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider&) override {}

    // The dodge check after a hit.
    void UpdatePosition();

private:
    static bool Hurts(int layer);
    void Hit(Collider& bullet);
    void StartExit();
};

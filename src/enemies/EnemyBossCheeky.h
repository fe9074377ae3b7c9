#pragma once
// A boss that dodges when hurt and calls in escorts on a timer. It has no sequence: it
// comes down to z = 20 and stays. Each entering hit that finds its bar at or below the
// threshold moves it 3 or 4 units to the other side (the first dodge goes to −x), drops a
// few coins, and lowers the threshold by 0.025 (0.9, 0.875, 0.85, …): at most one dodge a hit.
#include "enemies/EnemyBoss.h"

class EnemyBossCheeky : public EnemyBoss {
public:
    int minCoinWhenHit = 1;
    int maxCoinWhenHit = 3;  // inclusive
    float escortEvery = 5.0f;  // seconds between escort waves (the first after 1 s)

    float hitThreshold = 0.9f;
    float direction = 1.0f;  // negated before each dodge; +1 when the component is created

    static constexpr const char* kSpawnEscort = "SpawnEscortWave";

    void ExtraFunctionOnEnable() override;
    void ExtraBossActionWhenHitByBullet(GameObject& other) override;
    void OnDisable() override;
    static Needs Requirements() { return {0, 1}; }

private:
    Tween entry_;
    Tween dodge_;
};

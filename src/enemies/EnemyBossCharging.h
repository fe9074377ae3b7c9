#pragma once
// What the charging bosses (EnemyBossAngry, EnemyBossTargetPlayer) share: the charge
// warning on the lane they are about to rush down. It is made once from
// `enemyAngryChargeTemplate` on the world canvas (keeping its world placement, scaled to
// 1.5, hidden) and placed at the boss, `healthBarOffset.z` ahead, each time it is shown.
// The boss's end, or its return to the pool, hides it.
#include "enemies/EnemyBoss.h"

class EnemyAngryChargeController;

class EnemyBossCharging : public EnemyBoss {
public:
    Prefab enemyAngryChargeTemplate;
    Handle<EnemyAngryChargeController> enemyAngryChargeInstance;

    void DestroyEnemy() override;
    void OnDisable() override;
    // Whether the warning's lane is showing (for tests and the bot's dodging).
    bool IsWarning() const;

protected:
    // Shows the warning at the boss, turned as the boss is when asked, and starts its run.
    void ShowCharge(bool withBossRotation);
    void HideCharge();
    // Makes the warning if it is not made yet.
    EnemyAngryChargeController* Indicator();
};

#pragma once
// A boss that watches the player, fires, and rams the spot where the player was when it
// stopped looking, under its charge warning (8.5 s a cycle).
#include "enemies/EnemyBossCharging.h"

class EnemyBossTargetPlayer : public EnemyBossCharging {
public:
    Vec3 rememberedPlayerPosition{0, 0, 0};

    void ExtraFunctionOnEnable() override;
    void OnDisable() override;
    static Needs Requirements() { return {2, 1}; }

private:
    void RememberPlayer();
    Tween ram_;
};

#pragma once
// A boss that shells the field: it enters to z = 18, every launcher it carries fires one
// missile a quarter second after the one before (the first at the player), then it fires
// its pattern and sweeps (8 s a cycle).
#include <vector>

#include "enemies/EnemyBoss.h"

class EnemyGunMissile;

class EnemyBossMissiles : public EnemyBoss {
public:
    std::vector<Handle<EnemyGunMissile>> missileLaunchers;  // the boss's own (template)

    void ExtraFunctionOnEnable() override;
    static Needs Requirements() { return {1, 0}; }

    void FireMissiles();
};

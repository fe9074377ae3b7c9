#pragma once
// A boss that charges straight down the screen twice a cycle, shaking and turning red
// under its charge warning first, and spins between the charges while it fires (14.1 s a
// cycle).
#include "enemies/EnemyBossCharging.h"

class EnemyBossAngry : public EnemyBossCharging {
public:
    void ExtraFunctionOnEnable() override;
    static Needs Requirements() { return {2, 0}; }
};

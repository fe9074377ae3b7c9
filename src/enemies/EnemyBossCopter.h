#pragma once
// A boss that hovers: it fires its two controllers in turn, rises out of reach while two
// escort waves come in, and comes back down (11.8 s a cycle). It does not turn at entry.
#include "enemies/EnemyBoss.h"

class EnemyBossCopter : public EnemyBoss {
public:
    void ExtraFunctionOnEnable() override;
    static Needs Requirements() { return {2, 2}; }
};

#pragma once
// A boss that tours the field: after its entry and one volley it follows ten fixed
// waypoints in straight lines at an even pace, turned along its way, down to below the
// player; its sequence loops from its beginning for ever (it is never rebuilt).
#include <vector>

#include "enemies/EnemyBoss.h"

class EnemyBossSway : public EnemyBoss {
public:
    std::vector<Vec3> waypoints;

    void OnAwakeFunction() override;
    void ExtraFunctionOnEnable() override;
    static Needs Requirements() { return {1, 0}; }
};

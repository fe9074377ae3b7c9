#pragma once
// A boss that holds the middle and fences the field: two patterns, two laser-grid attacks
// and four escort waves a cycle (19.5 s); it does not move sideways.
//
// The grid is made once, when the boss is first woken, and stands across the middle of
// the field (its bars run the field's length), not on the boss. It is put away with the
// boss, so no bar burns on after the boss is gone.
#include "enemies/EnemyBoss.h"

class BulletEnemyLaserGrid;

class EnemyBossLazerGrid : public EnemyBoss {
public:
    Prefab laserGridTemplate;
    Handle<BulletEnemyLaserGrid> laserGrid;

    static constexpr float kGridZ = 10.0f;

    void OnAwakeFunction() override;
    void ExtraFunctionOnEnable() override;
    void OnDisable() override;
    static Needs Requirements() { return {2, 2}; }

    // One attack of the grid (its damage for the level being played).
    void StartLaserGrid();
};

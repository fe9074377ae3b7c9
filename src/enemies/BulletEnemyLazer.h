#pragma once
// The beam of a laser gate: an enemy bullet that stays after a hit, so it keeps hurting the
// player at its `shootRate` for as long as the player stands in it.
#include "enemies/BulletEnemy.h"

class BulletEnemyLazer : public BulletEnemy {
public:
    void AfterHitPlayer() override {}
};

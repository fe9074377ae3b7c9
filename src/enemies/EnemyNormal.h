#pragma once
// The base of the normal enemies: finds its renderer and starts its idle animation when
// made, makes its health bar up front, and enters the playfield either in its slot or
// dropping from above (fly-down).
#include "enemies/Enemy.h"

class EnemyNormal : public Enemy {
public:
    void SetInitialPosition(Vec3 localPos, bool shouldFlyDown) override;
    void OnAwakeFunction() override;
    void ExtraFunctionOnEnable() override {}
    void SpecialEffectOnFirstHit() override {}
    void OnEnemyDestroyed() override {}
    void OnStartFunction() override {}
};

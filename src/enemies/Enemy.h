#pragma once
// The enemy base as the player's side reaches it: health and taking damage. The player's
// rams call ApplyDamage; the enemy kinds (their level scaling, drift, bullet contacts and
// destruction) fill in the rest.
#include <string>

#include "platform/GameObject.h"

class Enemy : public Component {
public:
    int maxHealth = 0;
    int enemyHP = 0;
    int currentHealth = 0;

    virtual void SetInitialPosition(Vec3 localPos, bool shouldFlyDown) = 0;
    virtual void ExtraFunctionOnEnable() = 0;
    virtual void SpecialEffectOnFirstHit() = 0;
    virtual void OnEnemyDestroyed() = 0;
    virtual void OnStartFunction() = 0;
    virtual void OnAwakeFunction() = 0;
    virtual void DestroyEnemy();

    void ApplyDamage(int bulletDamage, const std::string& damageValue);
    int GetCurrentEnemyHP() const { return currentHealth; }
};

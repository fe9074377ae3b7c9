#pragma once
// An enemy bullet as the player reads it: its damage, its repeat-hit interval while it stays
// in contact, and what it does after hitting the player (by default it goes back to its pool).
#include "platform/GameObject.h"

class BulletEnemy : public Component {
public:
    int baseDamage = 0;
    int damage = 0;
    float shootRate = 0.0f;

    virtual void SetDamageAmount(int amount) { damage = amount; }
    virtual void AfterHitPlayer() { gameObject().SetActive(false); }
};

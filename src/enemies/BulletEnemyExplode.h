#pragma once
// The explosion a bomb enemy leaves where it dies: the one enemy-side bullet that hurts
// enemies. It is a player bullet on a player-bullet layer, so every hittable enemy it
// touches takes its damage as from any bullet hit; each hit raises "EnemyBomb" and ends the
// explosion at the end of that frame, so it hurts the enemies it touches in the step it
// first meets them, each once. One that touches nothing goes after `lifetime` seconds.
#include "platform/Prefab.h"
#include "player/Bullet.h"

class BulletEnemyExplode : public Bullet {
public:
    int explosionDamage = 100;  // hundredths of HP, before level scaling
    float lifetime = 0.3f;      // seconds an explosion that touches nothing stays
    Prefab explosionEffect;     // what is seen (left at the explosion's place when it is made)

    // Leaves an explosion made from `explosionTemplate` at `position` (no rotation) with
    // `explosionDamage` (before level scaling); the template's own damage when below 0.
    // Returns it, or null when the template makes no explosion.
    static BulletEnemyExplode* Spawn(const Prefab& explosionTemplate, Vec3 position, int explosionDamage = -1);

    void Awake() override;
    void Start() override;
    void SetDamageAmount(int) override {}
    void AfterHitEnemy() override;

private:
    void SetDamageFromExplosion();
};

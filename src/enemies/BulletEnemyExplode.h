#pragma once
// The explosion a bomb enemy leaves where it dies: the one enemy-side bullet that hurts
// enemies. It is a player bullet on a player-bullet layer, so every hittable enemy it
// touches takes its damage as from any bullet hit; each hit raises "EnemyBomb", and the
// explosion ends with the step it hit in (BulletBlast), so it hurts the enemies it touches
// in the step it first meets them, each once. One that touches nothing goes after
// `lifetime` seconds. Explosions are kept by their template and used again.
#include "platform/Prefab.h"
#include "player/BulletBlast.h"

class BulletEnemyExplode : public BulletBlast {
public:
    int explosionDamage = 100;  // hundredths of HP, before level scaling
    float lifetime = 0.3f;      // seconds an explosion that touches nothing stays
    Prefab explosionEffect;     // what is seen (shown at the explosion's place by Spawn)

    // Leaves an explosion of `explosionTemplate` at `position` (no rotation) with
    // `explosionDamage` (before level scaling); the template's own damage when below 0.
    // Returns it, or null when the template makes no explosion.
    static BulletEnemyExplode* Spawn(const Prefab& explosionTemplate, Vec3 position, int explosionDamage = -1);
    // Builds one more kept explosion of the template, put away at once, with two copies of
    // its effect (an effect outlasts its explosion), so a bomb's death in play builds nothing.
    static void Prepare(const Prefab& explosionTemplate);

    void Awake() override;
    void OnEnable() override;
    void SetDamageAmount(int) override {}
    void AfterHitEnemy() override;

protected:
    float Lifetime() const override { return lifetime; }

private:
    void SetDamageFromExplosion();
    int templateDamage_ = 100;  // explosionDamage as the template set it
    int textDamage_ = -1;       // the damage damageValue was written for
};

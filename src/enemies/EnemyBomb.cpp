/*
 * Readies kept explosions at waking, after the base set-up, and spawns one where the enemy dies.
 */
#include "enemies/EnemyBomb.h"

#include "enemies/BulletEnemyExplode.h"

void EnemyBomb::Awake() {
    EnemyNormal::Awake();
    BulletEnemyExplode::Prepare(explodeRadarTemplate);
}

void EnemyBomb::OnEnemyDestroyed() {
    BulletEnemyExplode::Spawn(explodeRadarTemplate, transform().position());
}

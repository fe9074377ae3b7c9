#include "enemies/EnemyBomb.h"

#include "enemies/BulletEnemyExplode.h"

void EnemyBomb::OnEnemyDestroyed() {
    BulletEnemyExplode::Spawn(explodeRadarTemplate, transform().position());
}

#include "enemies/EnemyBomb.h"

void EnemyBomb::OnEnemyDestroyed() {
    if (explodeRadarTemplate.valid())
        Instantiate(explodeRadarTemplate, transform().position(), Quat(1, 0, 0, 0));
}

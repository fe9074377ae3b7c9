#pragma once
// The bomb enemy: where it is destroyed it leaves an explosion (a copy of its explosion
// template, unrotated; kept by the template and used again) that hurts the enemies it
// touches.
#include "enemies/EnemyNormal.h"

class EnemyBomb : public EnemyNormal {
public:
    Prefab explodeRadarTemplate;  // the explosion (template)

    // Each bomb brings its explosion to the template's kept ones (BulletEnemyExplode::Prepare).
    void Awake() override;
    void OnEnemyDestroyed() override;
};

#pragma once
// The sweeping enemy: it has no motion of its own (no drift; its per-frame update does
// nothing). It moves only by its template's animation (EnemySweepMotion).
#include "enemies/EnemyNormal.h"

class EnemySweep : public EnemyNormal {
public:
    void Update() override {}
    // For its animation: keeps the health bar over the enemy wherever the animation takes it.
    void PlaceHealthBar() { HealthBarFollow(); }
};

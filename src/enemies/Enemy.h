#pragma once
// The enemy base, as far as the waves need it: the wave that spawned the enemy and the
// placement the wave asks for. The rest of the base (health, hits, destruction) belongs to
// the enemies' own work.
#include "platform/GameObject.h"

class WaveManager;

class Enemy : public Component {
public:
    // The wave to notify on destruction; empty for enemies made outside a wave.
    Handle<WaveManager> waveParentInstance;

    // Places the enemy inside its wave (local position of its slot); each kind decides how.
    virtual void SetInitialPosition(Vec3 localPos, bool shouldFlyDown) = 0;
};

#pragma once
// The snake-formation enemy. The snake wave places it itself and then starts its path
// flight; the flight belongs to the enemy kinds' work.
#include "enemies/EnemyNormal.h"

class EnemyGalaga : public EnemyNormal {
public:
    // The snake wave sets the position, so nothing happens here.
    void SetInitialPosition(Vec3, bool) override {}
    // Sets off along the path after `delay` seconds.
    virtual void StartAnimatingWithDelay(float delay) { startDelay = delay; }
    float startDelay = -1.0f;  // last delay asked for; -1 until the wave starts it
};

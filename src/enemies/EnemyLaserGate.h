#pragma once
// The laser gate: two (or more) posts carrying a beam between them down the screen. The
// gate itself cannot be hit; its posts are normal enemies with their own HP and drop.
// Destroying a post switches the beam off; the other posts stay and can still be
// destroyed for their drops. A post reaching the disabler below the screen takes its gate
// (and so every post) back to the pool.
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyNormal.h"

class BulletEnemyLazer;
class EnemyLaserGate;

// A post of a laser gate.
class EnemyLaserGateChildren : public EnemyNormal {
public:
    Handle<EnemyLaserGate> laserGate;  // the gate above it (found when the post is made)

    void OnAwakeFunction() override;
    void OnEnemyDestroyed() override;
    void OnTriggerEnemyTriggerDisabler() override;
};

class EnemyLaserGate : public Enemy {
public:
    Handle<BulletEnemyLazer> lazerGateBullet;                 // its beam
    std::vector<Handle<EnemyLaserGateChildren>> laserGateChildrens;  // its posts

    // The gate takes its slot as it is (it never flies down into it).
    void SetInitialPosition(Vec3 localPos, bool shouldFlyDown) override;
    void OnAwakeFunction() override;
    void ExtraFunctionOnEnable() override;
    void SpecialEffectOnFirstHit() override {}
    void OnEnemyDestroyed() override {}
    void OnStartFunction() override {}
    // The gate has no bar of its own.
    void SetupHealthBar() override {}

    // A post was destroyed: the beam goes off. With no post left the gate goes back to
    // its pool (nothing of it is left to see or to reach the disabler).
    void LaserGateChildDestroyed();
    bool IsBeamOn() const;

    // Drifts at its base speed; there is no bar to move.
    void Update() override;
};

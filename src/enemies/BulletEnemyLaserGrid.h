#pragma once
// A boss's laser grid: long bars down the screen that warn, blinking faster and faster, for
// 2.6 s and then burn for 1.4 s. Bars are toggled, never made or destroyed per attack.
// Each bar hurts like a beam (it stays after a hit and hurts again at its `shootRate`).
//
// Damage: the grid hands its own (level-scaled) damage to its bars when it starts, and each
// bar scales it once more by the level; at level 4 a grid with base 1000 makes bars of 6250.
#include <vector>

#include "enemies/BulletEnemy.h"

class Collider;
class MeshRenderer;
class ParticleSystem;

class BulletEnemyLaserGridChildren : public BulletEnemy {
public:
    Handle<ParticleSystem> glow;
    Handle<MeshRenderer> gridMesh;
    Handle<Collider> gridCollider;
    // The bar's look while it warns and while it burns (what the live texture offset selects).
    Color warnColor = Color(1.0f, 0.62f, 0.1f);
    Color liveColor = Color(1.0f, 0.18f, 0.39f);

    // Seconds from StartAppearing to the bar going live, and to the bar going dark.
    static constexpr float kLiveAt = 2.6f;
    static constexpr float kOffAt = 4.0f;

    void OnEnable() override;
    void AfterHitPlayer() override {}
    // A bar belongs to its grid, not to a pool: the volumes that take stray bullets back
    // leave it alone (a bar long enough to reach them would otherwise be gone for good).
    void OnTriggerEnter(Collider&) override {}
    // One attack: warn, blink, burn, fade.
    void StartAppearing();
    bool IsLive() const;

private:
    void FindParts();
    void GoLive();
    void GoDark();
};

class BulletEnemyLaserGrid : public BulletEnemy {
public:
    std::vector<Handle<BulletEnemyLaserGridChildren>> bulletChildren;

    void Start() override;
    // Gives every bar `amount` scaled by the level, and the grid's repeat-hit interval.
    void SetDamageAmount(int amount) override;
    // Shifts the grid sideways by −0.5, 0 or 0.5 at random, then every bar starts appearing.
    void StartAppearing();
};

#pragma once
// An enemy's gun: a fire timer and its own bullet pool (Object Pool: a bullet is free while
// inactive; the pool grows by one when every bullet is in flight and never shrinks; it is
// made as large as the gun can need when the gun wakes, so play does not grow it). With
// no target it fires straight down the screen; with one (lent by its radar) it fires at
// it and, when `autoTargetPlayer` is set, turns to face it.
//
// Bullets fly in world space from where they were fired (they are not children of the
// gun), so a gun whose enemy is destroyed leaves its bullets to finish their flights.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"

class BulletEnemy;

class EnemyGunController : public Component {
public:
    // --- template values ---
    Prefab bulletTemplate;               // the bullet fired (carries a BulletEnemy)
    float shootRate = 6.0f;              // seconds between shots
    int bulletDamage = 0;                // hundredths of HP, before level scaling
    bool autoTargetPlayer = false;       // turn toward the target while shooting
    float bulletTravelDuration = 4.0f;   // seconds of a straight shot
    float bulletTravelDistance = -60.0f; // z distance of a straight shot (negative: down the screen)
    float bulletTravelDurationAutoShoot = 2.0f;  // seconds of an aimed shot (80 units)
    int pooledAmount = 0;                // bullets made when the gun wakes (at least BulletsInFlightAtMost())

    // --- state ---
    Prefab currentBulletTemplate;
    float currentShootRate = 6.0f;
    float currentShootCountUp = 6.0f;  // seconds since the last shot
    bool activateShooting = false;
    Handle<GameObject> target;
    std::vector<Handle<BulletEnemy>> bulletPool;

    // --- hooks, in slot order ---
    virtual void StartShooting() { activateShooting = true; }
    virtual void StopShooting() { activateShooting = false; }
    virtual void Shoot();

    void LockInTarget(GameObject* inputTarget) { target = inputTarget; }
    void RemoveTarget() { target.Reset(); }
    // The target if it is still in play.
    GameObject* LiveTarget() const;
    // The first inactive bullet of the pool, or a new copy of the template added to it.
    BulletEnemy* TakePooledBullet();
    // The most bullets this gun can have in the air at once, so its pool never grows in
    // play: a flight lasts at most the longer travel time, and shots leave at least the
    // shooting rate apart, or half a second when its enemy is put away and taken again
    // (each life's first shot comes as soon as shooting is switched on, which the shooting
    // enemy does half a second after it enters the field).
    int BulletsInFlightAtMost() const;
    // A new copy of the template added to the pool (active, as built).
    BulletEnemy* AddBullet();

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    // The length of an aimed shot.
    static constexpr float kAimedShotLength = 80.0f;
};

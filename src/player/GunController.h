#pragma once
// The gun base: fire timer, bullet pool (Object Pool: a bullet is free while inactive),
// attack-level damage, rapid-fire levels and the release of the secondary charge. The kinds
// in GunKinds.h change the shot pattern or the release. Guns only launch bullets; what a
// bullet does on contact is the bullet's.
//
// Bullets fly in world space from where they were fired (they are not children of the gun).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/audio/AudioClip.h"

class Bullet;

class GunController : public Component {
public:
    std::vector<Prefab> bulletTemplates;
    Prefab currentBulletTemplate;
    std::vector<Handle<Bullet>> bulletPool;
    AudioClipPtr mainGunShootSFX;
    std::vector<float> shootRate{0.25f, 0.18f, 0.12f};
    float currentShootRate = 0.25f;
    float currentShootCountUp = 0.25f;
    bool activateShooting = false;
    int gunLevel = 0;
    int baseBulletDamage = 100;
    int currentBulletDamage = 0;
    int currentAttackLevel = 0;
    bool autoTarget = false;
    Handle<GameObject> target;
    int secondaryMaxNumberOfBullets = 5;
    float bulletTravelDistance = 45.0f;
    float bulletTravelDuration = 1.5f;
    float bulletTravelDurationAutoShoot = 0.2f;

    void Awake() override;
    void Update() override;

    virtual void StartShooting() { activateShooting = true; }
    virtual void StopShooting() { activateShooting = false; }
    virtual void SetAttackLevel(int attackLevel);
    virtual void ReleaseSecondaryCharge(float amountCharged);
    virtual std::string GetBulletDamageWithAttackLevel(int attackLevel);

    // Grows the bullet pool (inactive bullets) to the most this gun can have out at once:
    // its fastest timed fire, or for a charge gun (`releasesOnly`) a full release with the
    // next one starting while the last one's bullets still fly, each bullet out for its
    // longest life. A vehicle calls it for its guns when it starts, so play begins warm;
    // a pool still grows by one if an odd moment needs more.
    virtual void PrepareBullets(bool releasesOnly);
    int BulletsOutAtMost(bool releasesOnly) const;

    void StopReleasingSecondaryCharge() { CancelInvoke("Shoot"); }
    void ActivateRapidMode(float duration);
    // Back to a new copy's firing state: idle, rapid level 0, no pending calls or target,
    // the timer full so the first shot comes on the first frame. Bullets out finish alone.
    void ResetFiring();
    void DeactivateRapidMode();
    Bullet* GetPooledBullets();

    // The rate of a rapid level, clamped to the entries the template has.
    float RateOf(int level) const;
    // Runs one shot now (tests and scripted firing; the timer does the same).
    void FireOnce() { Shoot(); }

protected:
    virtual void Shoot();

    // What sizes the pool: pool bullets one shot takes, the longest a bullet stays out
    // (seconds, hits aside) and the shots of a full charge release.
    virtual int BulletsPerShot() const { return 1; }
    virtual float LongestBulletLife() const { return std::max(bulletTravelDuration, bulletTravelDurationAutoShoot); }
    virtual int ShotsPerFullRelease() const;
    // A new bullet from currentBulletTemplate, appended to the pool; null when it builds none.
    Bullet* AddPooledBullet();

    Vec3 GunPosition() const;
    // A pool bullet placed at gun position + offset, active, tweens stopped, damage given.
    Bullet* PlaceBullet(const Vec3& offset);
    // When auto-targeting and the target is gone: the earliest live enemy, or none.
    void PickTargetIfNeeded();
    bool HasLiveTarget() const;
    void PlayShotSound();
    // Straight flight: +bulletTravelDistance along z, then back to the pool.
    void FlyStraight(Bullet& b);
    // Schedules n "Shoot" calls, one every currentShootRate seconds from now.
    void ScheduleShots(int n);
};

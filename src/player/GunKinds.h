#pragma once
// The gun kinds: each changes the base gun's shot pattern or its charge release.
#include <vector>

#include "player/GunController.h"

class BulletThrower;
class ParticleSystem;

// One bomb per shot; the bomb hops forward by itself.
class GunBomb : public GunController {
protected:
    void Shoot() override;
    float LongestBulletLife() const override { return 0.85f; }  // the hop
};

// One homing rocket per shot; an auto-targeting one holds fire while there is no enemy.
class GunHoming : public GunController {
protected:
    void Shoot() override;
    // Its path to the turn toward a known target, then the 2 s it gets to reach it.
    float LongestBulletLife() const override { return 0.75f + 2.0f; }
};

// Straight missiles: ahead with in-quad easing, or straight at the target when aiming.
class GunMissileStraight : public GunController {
public:
    Handle<ParticleSystem> smokeParticle;

protected:
    void Shoot() override;
};

// A scattered stream; its release is thirty times the base release's shots.
class GunMiniGun : public GunController {
public:
    float minX = -1.0f;
    float maxX = 1.0f;
    int chargeMultiplication = 30;
    void ReleaseSecondaryCharge(float amountCharged) override;

protected:
    void Shoot() override;
    int ShotsPerFullRelease() const override;
};

// A beam; a release makes it wider and stronger for good.
class GunLaser : public GunController {
public:
    float extraDamage = 0.0f;
    float extraSize = 0.0f;
    float sizeMultiplier = 4.0f;
    Vec3 originalScale{2, 2, 20};
    void ReleaseSecondaryCharge(float amountCharged) override;

protected:
    void Shoot() override;
    int ShotsPerFullRelease() const override { return 1; }
    bool FirstDamageKnownAhead(bool releasesOnly) const override { return !releasesOnly; }
};

// A growing orb; a release sets how big it grows.
class GunOrb : public GunController {
public:
    int orbSize = 0;
    void ReleaseSecondaryCharge(float amountCharged) override;

protected:
    void Shoot() override;
    int ShotsPerFullRelease() const override { return 1; }
};

// Four copies per shot, two ahead and one to each side, each moving 50 units in 1.5 s.
// The copies are not the gun's pool (they get no damage from the gun and carry what a new
// copy of their kind holds): they are kept by their template (SpawnKept) and used again
// once inactive, at the end of their move or after a hit.
class GunPlus : public GunController {
public:
    // Adds this gun's share of kept copies to its template's (once per gun).
    void PrepareBullets(bool releasesOnly) override;

protected:
    void Shoot() override;
    int BulletsPerShot() const override { return 4; }
    float LongestBulletLife() const override { return kMoveTime; }

private:
    static constexpr float kMoveTime = 1.5f;
    int prepared_ = 0;
};

// A flame held on the gun while shooting; the timer stays off.
class GunThrower : public GunController {
public:
    Handle<BulletThrower> bullet;
    void StartShooting() override;
    void StopShooting() override;
    void SetAttackLevel(int attackLevel) override { GunController::SetAttackLevel(attackLevel); }
    void ReleaseSecondaryCharge(float amountCharged) override;
    void PrepareBullets(bool) override;  // the one flame

protected:
    void Shoot() override;
};

// Spread shots at fixed yaws along 30-unit rays.
class GunWide : public GunController {
public:
    std::string GetBulletDamageWithAttackLevel(int attackLevel) override;
    static Vec3 GetPositionWithAngle(Vec3 center, float radius, int ang);

protected:
    void Shoot() override;
    int BulletsPerShot() const override { return autoTarget ? 5 : 7; }
};

// Fires along a yaw from gun + (dx, 1, 1): 30 units out over the travel time.
void SendAlongAngle(GunController& gun, Bullet& b, float yaw, float duration);

// A wide invisible wave plus visible spread bullets, sized by the charge.
class GunWideThrower : public GunController {
public:
    Prefab invisibleBulletTemplate;
    std::vector<Handle<Bullet>> invisibleBulletPool;
    Handle<Bullet> invisibleBullet;
    float amountCharged = 0.0f;
    std::vector<AudioClipPtr> gunThrowerSFX;

    void ReleaseSecondaryCharge(float input) override;
    // Its spread bullets, and the waves of two releases.
    void PrepareBullets(bool releasesOnly) override;
    // The wave's width for the current charge.
    float WaveWidth() const;

protected:
    void Shoot() override;
    int BulletsPerShot() const override { return 5; }
    int ShotsPerFullRelease() const override { return 1; }

private:
    Bullet* TakeInvisibleBullet();
    Bullet* AddInvisibleBullet();
};

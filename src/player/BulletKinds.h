#pragma once
// The player bullet kinds. Each changes what a hit does or how the bullet moves by itself;
// unless noted, SetDamageAmount stores the damage and its text and a hit is the base one
// (impact, charge, back to the pool).
#include <vector>

#include "platform/tween/Tween.h"
#include "player/Bullet.h"
#include "player/BulletBlast.h"

class Collider;
class ParticleSystem;

// Lobbed: jumps 15 ahead in one 5-high hop every time it is fired, then returns to the pool.
class BulletBomb : public Bullet {
public:
    void SetDamageAmount(int amount) override;
};

// A sub-bullet of a BulletParent; gone after its hit until the parent is fired again.
class BulletChildren : public Bullet {
public:
    void SetDamageAmount(int amount) override { StoreDamage(amount); }
};

// A group of sub-bullets that share its damage; firing the parent brings them all back.
class BulletParent : public Bullet {
public:
    std::vector<Handle<Bullet>> bulletChildren;
    void SetDamageAmount(int amount) override;
    void OnEnable() override;
    void Disable() {}
};

// A homing rocket: flies a curve, opens its radar at the second waypoint and chases the
// first enemy it sees (or the one it already saw) in a straight, turning line.
class BulletHoming : public Bullet {
public:
    Handle<GameObject> enemyTarget;
    Handle<GameObject> rocket;
    bool okToTargetEnemy = false;
    Handle<ParticleSystem> rocketParticleFX;
    Vec3 lastKnownDirection{0, 0, 1};
    Handle<Collider> myCollider;
    Handle<Collider> homingRadarCollider;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SetDamageAmount(int amount) override;
    void AfterHitEnemy() override;

    void WaypointChange(int index);
    void LockEnemyTarget(GameObject* input);
    bool HasTarget() const { return targetSet_; }
    const Tween& pathTween() const { return path_; }

private:
    void StartPath();
    void SetRadar(bool on);
    Tween path_;
    Tween spin_;
    bool targetSet_ = false;  // a target was locked (it may have died since)
};

// The radar child of a homing rocket: enemies entering it become the rocket's target.
class HomingRadar : public Component {
public:
    // The radar meets enemies without being a bullet to them.
    static constexpr int kLayer = 21;
    void OnTriggerEnter(Collider& other) override;
};

// The thrower's invisible wave: slides forward and hurts every enemy in its width.
class BulletInvisibleWideThrower : public Bullet {
public:
    void SetDamageAmount(int amount) override { StoreDamage(amount); }
    void AfterHitEnemy() override { PlayImpactSound(); }
    void ShootForward(float byZAmount, float duration);
};

class BulletLaser : public Bullet {
public:
    void SetDamageAmount(int amount) override { StoreDamage(amount); }
    void AfterHitEnemy() override { PlayImpactSound(); }  // the beam passes through
};

class BulletShieldBall : public Bullet {
public:
    void SetDamageAmount(int amount) override { StoreDamage(amount); }
    void AfterHitEnemy() override { PlayImpactSound(); }  // the shield stays
};

// Passes through silently: no text, no charge, no sound.
class BulletOrb : public Bullet {
public:
    void SetDamageAmount(int amount) override { damage = amount; }
    void AfterHitEnemy() override {}
    void PrepareDamageText(int) override {}  // an orb carries no text
};

// A straight missile: on a hit it adds charge, leaves an explosion with its damage and
// lingers invisible for 2 s (the gun's flight may take it back sooner).
class BulletMissileStraight : public Bullet {
public:
    Prefab explodeRadarTemplate;
    Handle<GameObject> rocket;
    Handle<ParticleSystem> rocketParticleFX;
    Handle<Collider> myCollider;

    // Each missile brings one explosion to its template's kept copies, asleep (no collider
    // until its first blast), so a hit never builds one in play.
    void Awake() override;
    void OnEnable() override;
    void SetDamageAmount(int amount) override;
    void AfterHitEnemy() override;
};

// The explosion: hurts what it touches in the step it first hits, then ends (BulletBlast).
// One that touches nothing ends after `selfDestroyDelay` (0 or less: never; the plus gun's
// copies are removed by their gun). A missile's explosions are kept by their template.
class BulletMissileExplode : public BulletBlast {
public:
    int explosionDamage = 100;
    float selfDestroyDelay = 0.0f;
    // A kept explosion of `blastTemplate` at `position` (unrotated) dealing `amount`.
    static BulletMissileExplode* Spawn(const Prefab& blastTemplate, const Vec3& position, int amount);
    void Awake() override;
    void SetDamageAmount(int) override {}
    void AfterHitEnemy() override { EndAfterThisStep(); }

protected:
    float Lifetime() const override { return selfDestroyDelay; }
};

// The thrower's flame: stays on the gun and adds charge on every hit.
class BulletThrower : public Bullet {
public:
    Handle<ParticleSystem> throwerParticle;
    void SetDamageAmount(int amount) override { StoreDamage(amount); }
    void AfterHitEnemy() override;
    void StartThrowing();
    void StopThrowing();
    // Burning: active with its flame's trigger on.
    bool IsThrowing() const;
};

class BulletController : public Bullet {
public:
    void SetDamageAmount(int amount) override { StoreDamage(amount); }
};

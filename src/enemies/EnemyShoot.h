#pragma once
// The shooting enemy: a normal enemy carrying an enemy gun. Inside the enemy-detector
// volume it warns with a red tint that peaks as each shot leaves (the first at 0.5 s, then
// every `shootRate` s) and turns to face its gun's target, if the gun has one.
// EnemyShootTarget is this component with a gun that has a radar and aims at the player.
#include <string>

#include "enemies/EnemyNormal.h"
#include "platform/Prefab.h"

class EnemyGunController;

class EnemyShoot : public EnemyNormal {
public:
    // The warning tint: to red over 0.5 s, then back to white over 0.1 s (out-quad both
    // ways, the tween facility's default). Driven by the enemy's own update, so a volley
    // of warnings allocates nothing.
    struct RedTint {
        float elapsed = -1.0f;  // seconds into the tint; below 0: not running
        bool IsActive() const { return elapsed >= 0.0f; }
        void Kill() { elapsed = -1.0f; }
    };
    static constexpr float kTintUp = 0.5f;    // seconds to full red
    static constexpr float kTintDown = 0.1f;  // seconds back to white
    static constexpr float kFirstShotDelay = 0.5f;

    // --- template values ---
    Prefab enemyGunTemplate;
    Handle<Transform> enemyGunSlot;  // where the gun sits (optional)

    // --- state ---
    Handle<EnemyGunController> enemyGunInstance;
    float shootRate = 6.0f;  // copied from the gun
    RedTint redTween;

    void OnStartFunction() override;
    void OnEnterEnemyManagerCollider() override;
    void OnExitEnemyManagerCollider() override;
    void OnEnemyDestroyed() override;

    // Starts one warning tint.
    void ChargingBeforeShoot();

    void Update() override;
    void OnDisable() override;

    static const std::string kChargingBeforeShoot;
    static const std::string kStartShooting;

private:
    void StopGun();
    void AdvanceTint();
    void SetTint(const Color& c);
};

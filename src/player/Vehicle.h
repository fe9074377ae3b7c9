#pragma once
// A vehicle copy: HP from its record's level and the strength multiplier, its gun copies,
// its health bar, the hit blink and the wheel tilt. The main vehicle rides under the
// player; other copies serve as sidekicks or on the vehicle page. A sidekick slot keeps
// its copy between flights (RefitAsSidekick); no other copy is reused.
#include <array>
#include <string>

#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/tween/Tween.h"
#include "player/ID.h"

class GunController;
class HealthBarController;
class MeshRenderer;
class ParticleSystem;
class VehicleInfo;

class Vehicle : public Component {
public:
    ID vehicleID = ID::Tank01;
    std::string vehicleName;
    std::string spcName;
    int baseHP = 10000;
    int boltCostToUnlock = 0;
    int requiredLevelToUnlock = 0;
    std::array<Prefab, 2> gunTemplates;
    Prefab sidekickGunTemplate;
    float gunYPos = 1.0f;
    Handle<GunController> gunInstance;
    Handle<GunController> gunSecondaryInstance;
    Handle<VehicleInfo> vehicleInfoInstance;
    int currentHP = 0;
    int maxHP = 0;
    Prefab healthBarTemplate;
    Vec3 healthBarOffset{0, 0, 2};
    Handle<HealthBarController> healthBarInstance;
    Handle<GameObject> bottomWheels;
    Prefab explodeParticleTemplate;
    Handle<ParticleSystem> rapidPickUpParticle;
    Handle<MeshRenderer> myRenderer;
    Sequence blinkingTween;
    float previousVehiclePosition = 0.0f;
    float vehicleTravelDirection = 0.0f;
    Handle<GameObject> originalSlotVehiclePage;

    void OnBuilt() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void UpdateStats();
    void UpdatePreferredGunForMainPlayer(bool forMainPlayer);
    // A sidekick copy flying again: its gun as a new copy's (rapid level 0, no pending
    // calls, no target, the first shot on the first frame), at the record's attack level.
    void RefitAsSidekick();
    void StartShooting();
    void StopShooting();
    void ReleaseSecondaryCharge(float amountCharged);
    void StopReleasingSecondaryCharge();
    void ActivateRapidMode(float duration);
    void ApplyDamage(int amount);
    void HealHP(float amount);
    void DestroyVehicle();
    void RessurectVehicle();
    std::string GetConvertedHP() const;
    std::string GetBulletDamageMainGun();
    std::string GetBulletDamageSecondaryGun();
    int GetAttackUpgradeCost() const;
    int GetHPUpgradeCost() const;
    int GetChargeUpgradeCost() const;
    void UpgradeAttack();
    void UpgradeHP();
    void UpgradeCharge();
    void LevelUp();
    void AddCards(int amount);
    void SetVehicleToTeamPosition(int teamPosition);
    void SetHealthBar(HealthBarController* bar);
    void UpdateHealthBar();
    void BlinkVehicle();
    void StopBlinking();
    void DisableCollider();
    void UpdateShader(const std::string& shader);
    void PlayRapidPickUpParticle();
    void SendBackToOriginalSlot();

    int attackLevel() const;
    int hpLevel() const;
    int chargeLevel() const;

private:
    void UpdateBar();
    GunController* MakeGun(const Prefab& templ, const Vec3& localPos, int level);
    std::string DamageOfTemplate(const Prefab& templ, int level);
};

/*
 * Runs one vehicle copy: it turns the levels in the attached record into HP, gun levels and
 * prices, and passes shooting calls on to the guns it built. Record, guns and bar are held by
 * handle and tested at each use, so a copy without a record counts as level 0 and one without guns
 * ignores the calls. The record has to be attached before Start for its HP level to count there,
 * and the guns have to be built before Start for their bullets to be prepared there. Damage and
 * healing change currentHP first and then redraw the bar.
 */
#include "player/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/RenderAudioTweens.h"
#include "platform/tween/Tweens.h"
#include "player/GunController.h"
#include "player/HealthBarController.h"
#include "player/PlayerController.h"
#include "player/SaturatingInt.h"
#include "player/VehicleInfo.h"

// The three levels are read through the record at each call, so an upgrade made through another
// copy with the same record shows here too.
int Vehicle::attackLevel() const {
    return vehicleInfoInstance ? vehicleInfoInstance->attackLevel : 0;
}
int Vehicle::hpLevel() const {
    return vehicleInfoInstance ? vehicleInfoInstance->hpLevel : 0;
}
int Vehicle::chargeLevel() const {
    return vehicleInfoInstance ? vehicleInfoInstance->chargeLevel : 0;
}

void Vehicle::OnBuilt() {
    // The blink and the shield's glow tint the body's own material: made now, not by the
    // first hit in play.
    if (MeshRenderer* r = myRenderer.Get()) r->material();
}

void Vehicle::Start() {
    UpdateStats();
    previousVehiclePosition = transform().position().x;
    // Bullet pools as full as the guns can need, so firing never builds a bullet. Made
    // here rather than with the guns: bullets are then younger than everything the scene
    // built when it loaded (the physics step delivers the contacts of older colliders
    // first), as they were when pools only grew in play.
    if (GunController* g = gunInstance.Get()) g->PrepareBullets(false);
    if (GunController* g = gunSecondaryInstance.Get()) g->PrepareBullets(true);
}

void Vehicle::OnDestroy() {
    blinkingTween.Kill();
}

void Vehicle::UpdateStats() {
    // Levels count from 0, hence the plus one: a baseHP of 10000 at level 2 gives 30000 before the
    // strength multiplier.
    const float hp = static_cast<float>(hpLevel() + 1) * static_cast<float>(baseHP);
    maxHP = SaturatingInt(GameManager::StrengthMultiplier() * hp);
    // Recomputing the maximum also refills, so damage taken before the call is forgotten.
    currentHP = maxHP;
}

GunController* Vehicle::MakeGun(const Prefab& templ, const Vec3& localPos, int level) {
    GameObject* g = templ.valid() ? Instantiate(templ) : nullptr;
    GunController* gun = g ? g->GetComponent<GunController>() : nullptr;
    // A template without a gun component must not leave its copy in the scene; the caller gets
    // null and the handle stays empty.
    if (!gun) {
        if (g) Destroy(g);
        return nullptr;
    }
    g->transform().SetParent(&transform(), false);
    g->transform().SetLocalPosition(localPos);
    gun->SetAttackLevel(level);
    return gun;
}

// The main vehicle gets two guns, the first at the attack level and the second at the charge
// level. A sidekick gets a single gun at the attack level, from its own template and placed at the
// vehicle's origin.
void Vehicle::UpdatePreferredGunForMainPlayer(bool forMainPlayer) {
    if (forMainPlayer) {
        gunInstance = MakeGun(gunTemplates[0], Vec3(0, gunYPos, 0), attackLevel());
        gunSecondaryInstance = MakeGun(gunTemplates[1], Vec3(0, 0, 0), chargeLevel());
        // The secondary gun fires only through charge releases.
        if (GunController* s = gunSecondaryInstance.Get()) s->StopShooting();
    } else {
        gunInstance = MakeGun(sidekickGunTemplate, Vec3(0, 0, 0), attackLevel());
    }
}

void Vehicle::RefitAsSidekick() {
    // Measuring restarts from the present place. Otherwise the next LateUpdate would take the jump
    // since the last flight for travel and swing the wheels.
    previousVehiclePosition = transform().position().x;
    vehicleTravelDirection = 0.0f;
    if (GunController* g = gunInstance.Get()) {
        g->ResetFiring();
        // The record may have gained levels since this gun was built or last refitted, and the gun
        // holds the level it was given.
        g->SetAttackLevel(attackLevel());
    }
}

void Vehicle::StartShooting() {
    if (GunController* g = gunInstance.Get()) g->StartShooting();
}
void Vehicle::StopShooting() {
    if (GunController* g = gunInstance.Get()) g->StopShooting();
}
void Vehicle::ReleaseSecondaryCharge(float amountCharged) {
    if (GunController* g = gunSecondaryInstance.Get()) g->ReleaseSecondaryCharge(amountCharged);
}
void Vehicle::StopReleasingSecondaryCharge() {
    if (GunController* g = gunSecondaryInstance.Get()) g->StopReleasingSecondaryCharge();
}
void Vehicle::ActivateRapidMode(float duration) {
    if (GunController* g = gunInstance.Get()) g->ActivateRapidMode(duration);
    PlayRapidPickUpParticle();
}

// The bar takes a share from 0 to 1: 2500 of 10000 gives 0.25. Both numbers become floats first,
// as whole-number division would give 0 for anything below full, and a maximum of 0 shows an empty
// bar instead of dividing by it.
void Vehicle::UpdateBar() {
    if (HealthBarController* bar = healthBarInstance.Get())
        bar->SetHealthBarTo(maxHP > 0 ? static_cast<float>(currentHP) / static_cast<float>(maxHP) : 0.0f);
}

void Vehicle::ApplyDamage(int amount) {
    // Stops at 0: a hit of 500 on 300 HP leaves 0. Reaching 0 does not put the vehicle away here.
    currentHP = std::max(currentHP - amount, 0);
    UpdateBar();
}

// The amount is a share of the maximum, not a number of points: 0.25 on a maximum of 30000 adds
// 7500, and anything above the maximum is cut off.
void Vehicle::HealHP(float amount) {
    // In 64 bits: a near-full bar on a huge maximum must not wrap past it.
    const long long healed =
        static_cast<long long>(currentHP) + SaturatingInt(static_cast<float>(maxHP) * amount);
    currentHP = static_cast<int>(std::min<long long>(healed, maxHP));
    UpdateBar();
}

void Vehicle::DestroyVehicle() {
    // The copy is put to sleep, not destroyed, so RessurectVehicle can wake it with its guns and
    // record still attached.
    gameObject().SetActive(false);
}

void Vehicle::RessurectVehicle() {
    currentHP = maxHP;
    if (HealthBarController* bar = healthBarInstance.Get()) {
        bar->gameObject().SetActive(true);
        bar->ResetHealthBar();
    }
    // Shrunk to nothing before the object is switched on, so it is not seen at full size before it
    // grows over half a second.
    transform().SetLocalScale(Vec3(0.0f));
    Tweens::Scale(transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
    gameObject().SetActive(true);
}

std::string Vehicle::GetConvertedHP() const {
    // Labels show a hundredth of the real figure: 10000 HP is formatted as 100.
    return GameManager::CurrencyToString(static_cast<float>(currentHP) / 100.0f);
}

std::string Vehicle::DamageOfTemplate(const Prefab& templ, int level) {
    // Figures for the vehicle page, read off a throwaway copy of the gun template.
    GameObject* g = templ.valid() ? Instantiate(templ) : nullptr;
    if (!g) return GameManager::CurrencyToString(0.0f);
    // Switched off before its figure is read, so the copy does not act as a gun in the scene
    // meanwhile.
    g->SetActive(false);
    GunController* gun = g->GetComponent<GunController>();
    std::string text = gun ? gun->GetBulletDamageWithAttackLevel(level) : GameManager::CurrencyToString(0.0f);
    Destroy(g);
    return text;
}

std::string Vehicle::GetBulletDamageMainGun() {
    return DamageOfTemplate(gunTemplates[0], attackLevel());
}
std::string Vehicle::GetBulletDamageSecondaryGun() {
    return DamageOfTemplate(gunTemplates[1], chargeLevel());
}

int Vehicle::GetAttackUpgradeCost() const {
    return VehicleInfo::AttackCost(attackLevel());
}
int Vehicle::GetHPUpgradeCost() const {
    return VehicleInfo::HPCost(hpLevel());
}
int Vehicle::GetChargeUpgradeCost() const {
    return VehicleInfo::ChargeCost(chargeLevel());
}

// Takes no payment; the vehicle page charges first. Only the record changes, so a gun already
// built keeps its level until SetAttackLevel is called on it again.
void Vehicle::UpgradeAttack() {
    VehicleInfo* info = vehicleInfoInstance.Get();
    if (!info) return;
    ++info->attackLevel;
    ++info->vehicleLevel;
    info->SaveProgress();
}

void Vehicle::UpgradeHP() {
    VehicleInfo* info = vehicleInfoInstance.Get();
    if (!info) return;
    ++info->hpLevel;
    ++info->vehicleLevel;
    // HP follows from the level, so it is worked out again here, which also refills it.
    UpdateStats();
    info->SaveProgress();
}

void Vehicle::UpgradeCharge() {
    VehicleInfo* info = vehicleInfoInstance.Get();
    if (!info) return;
    ++info->chargeLevel;
    ++info->vehicleLevel;
    info->SaveProgress();
}

void Vehicle::LevelUp() {
    // Changes the record in memory only; the next SaveProgress stores it.
    if (VehicleInfo* info = vehicleInfoInstance.Get()) ++info->vehicleLevel;
}

void Vehicle::AddCards(int) {
    if (VehicleInfo* info = vehicleInfoInstance.Get()) info->SaveProgress();
}

void Vehicle::SetVehicleToTeamPosition(int teamPosition) {
    VehicleInfo* info = vehicleInfoInstance.Get();
    if (!info) return;
    info->teamPosition = teamPosition;
    info->SaveProgress();
}

void Vehicle::SetHealthBar(HealthBarController* bar) {
    healthBarInstance = bar;
    if (bar) bar->ResetHealthBar();
}

void Vehicle::UpdateHealthBar() {
    GameObject* g = healthBarTemplate.valid() ? Instantiate(healthBarTemplate) : nullptr;
    if (!g) return;
    if (GameObject* canvas = GameManager::WorldCanvas()) g->transform().SetParent(&canvas->transform(), true);
    // Only the z part of the offset counts: the default of 2 puts the bar 2 units toward negative
    // z from the vehicle.
    g->transform().SetPosition(transform().position() - Vec3(0, 0, healthBarOffset.z));
    healthBarInstance = g->GetComponent<HealthBarController>();
    if (HealthBarController* bar = healthBarInstance.Get()) bar->ResetHealthBar();
}

// One loop glows to white and back to black in 0.4 s, and twenty loops make 8 s at normal speed.
// The end of the blink is also the end of the player's invincibility, so changing the loops or the
// speed changes how long that lasts.
void Vehicle::BlinkVehicle() {
    blinkingTween.Kill();
    Sequence s = Tweens::NewSequence();
    if (MeshRenderer* r = myRenderer.Get()) {
        s.Append(Tweens::EmissionColor(*r, Color::White(), 0.2f));
        s.Append(Tweens::EmissionColor(*r, Color::Black(), 0.2f));
    } else {
        // Without a renderer an empty wait of the same 0.4 s keeps the invincibility just as long.
        s.AppendInterval(0.4f);
    }
    // The callback holds a handle because the vehicle may be gone by the end. The parent is looked
    // up only then, and one without a PlayerController is left alone.
    Handle<Vehicle> self(this);
    s.SetLoops(20, LoopType::Restart).SetTarget(this).OnComplete([self] {
        Vehicle* v = self.Get();
        Transform* parent = v ? v->transform().parent() : nullptr;
        if (!parent) return;
        if (auto* player = parent->gameObject().GetComponent<PlayerController>()) player->TurnOffInvincible();
    });
    blinkingTween = s;
    // Speeds the blink up to three times over its first 0.2 s: about 2.7 s in all.
    Tweens::TimeScale(s, 3.0f, 0.2f).SetTarget(this);
}

void Vehicle::StopBlinking() {
    blinkingTween.Kill();
    // The blink may be stopped in mid glow, so the colour is faded back to black.
    if (MeshRenderer* r = myRenderer.Get()) Tweens::EmissionColor(*r, Color::Black(), 0.2f);
}

// Turns the sideways move of this frame into a wheel tilt. The difference is old minus new, so a
// move toward positive x gives a negative value. A difference of 0.1 asks for 20 degrees, and from
// 0.225 on the tilt stays at 45.
void Vehicle::LateUpdate() {
    const float x = transform().position().x;
    vehicleTravelDirection = previousVehiclePosition - x;
    previousVehiclePosition = x;
    GameObject* wheels = bottomWheels.Get();
    if (!wheels) return;
    const float goal = Mathf::Clamp(vehicleTravelDirection * 200.0f, -45.0f, 45.0f);
    float current = wheels->transform().localEulerAngles().x;
    // Brings angles above 180 to their negative equal, so 350 is handled as -10.
    if (current > 180.0f) current -= 360.0f;
    // Halfway toward the goal, the short way round.
    float delta = std::fmod(goal - current + 540.0f, 360.0f) - 180.0f;
    // From -10 toward 20: 570 modulo 360 is 210, less 180 leaves 30, and half of that brings the
    // wheels to 5. The gap halves every frame, so the tilt eases in.
    wheels->transform().SetLocalEulerAngles(Vec3(current + delta * 0.5f, 0, 0));
}

void Vehicle::DisableCollider() {
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
}

void Vehicle::UpdateShader(const std::string& shader) {
    if (MeshRenderer* r = myRenderer.Get()) r->material().shader = shader;
}

void Vehicle::PlayRapidPickUpParticle() {
    if (ParticleSystem* p = rapidPickUpParticle.Get()) {
        p->gameObject().SetActive(true);
        p->Play();
    }
}

// Puts the vehicle back into the holder that the page's BuildCarousel recorded, with position and
// scale reset. A copy without such a slot stays where it is.
void Vehicle::SendBackToOriginalSlot() {
    GameObject* slot = originalSlotVehiclePage.Get();
    if (!slot) return;
    transform().SetParent(&slot->transform(), false);
    transform().SetLocalPosition(Vec3(0.0f));
    transform().SetLocalScale(Vec3(1.0f));
}

/*
 * Times, aims and launches a gun's bullets from a pool that grows on demand. Update counts up to
 * currentShootRate and calls the virtual Shoot, which derived guns replace; the base charge
 * release reaches the same Shoot through delayed calls. A shot takes an inactive bullet, places
 * and activates it, and starts a tween whose completion deactivates it, which makes it free again.
 * Rapid levels change currentShootRate, and attack levels set the damage that later shots hand to
 * their bullets.
 */
#include "player/GunController.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"
#include "player/Bullet.h"
#include "player/PlayerSound.h"
#include "player/SaturatingInt.h"
#include "world/EnemyManager.h"

void GunController::Awake() {
    if (!bulletTemplates.empty()) currentBulletTemplate = bulletTemplates[0];
    currentShootRate = RateOf(0);
    currentShootCountUp = currentShootRate;
}

float GunController::RateOf(int level) const {
    if (shootRate.empty()) return 0.25f;
    // Levels outside the table take its nearest entry: with three rates, level 5 reads index 2 and
    // level -1 reads index 0.
    return shootRate[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(shootRate.size()) - 1))];
}

void GunController::Update() {
    // The count runs while idle too, so the first shot after StartShooting is immediate.
    currentShootCountUp += Time::deltaTime();
    if (!activateShooting) return;
    if (currentShootCountUp >= currentShootRate) {
        currentShootCountUp = 0.0f;
        Shoot();
    }
    if (autoTarget && HasLiveTarget()) transform().LookAt(target->transform().position());
}

void GunController::SetAttackLevel(int attackLevel) {
    currentAttackLevel = attackLevel;
    // Each level adds a tenth of the base: level 5 on base 100 gives 150 before the strength
    // multiplier.
    const float scaled =
        (static_cast<float>(attackLevel) * 0.1f + 1.0f) * static_cast<float>(baseBulletDamage);
    currentBulletDamage = SaturatingInt(GameManager::StrengthMultiplier() * scaled);
}

std::string GunController::GetBulletDamageWithAttackLevel(int attackLevel) {
    // Asking for the text also makes this the gun's current level and damage.
    SetAttackLevel(attackLevel);
    return GameManager::CurrencyToString(static_cast<float>(currentBulletDamage) / 100.0f);
}

void GunController::ScheduleShots(int n) {
    // StopReleasingSecondaryCharge cancels these by the name "Shoot", so the two must match. Three
    // shots at rate 0.25 fall at 0, 0.25 and 0.5 s; zero or fewer schedules none.
    for (int i = 0; i < n; ++i)
        Invoke("Shoot", static_cast<float>(i) * currentShootRate, [this] { Shoot(); });
}

void GunController::ReleaseSecondaryCharge(float amountCharged) {
    if (!bulletTemplates.empty()) currentBulletTemplate = bulletTemplates[0];
    ScheduleShots(
        static_cast<int>(std::ceil(static_cast<float>(secondaryMaxNumberOfBullets) * amountCharged)));
}

void GunController::ActivateRapidMode(float duration) {
    // Also cuts off an earlier end and any pending charge shots of this gun.
    CancelInvoke();
    gunLevel = std::min(gunLevel + 1, 2);
    currentShootRate = RateOf(gunLevel);
    // A duration of zero or less schedules no end, so the level holds until something else resets
    // it.
    if (duration > 0.0f) Invoke("DeactivateRapidMode", duration, [this] { DeactivateRapidMode(); });
}

void GunController::ResetFiring() {
    CancelInvoke();
    StopShooting();
    DeactivateRapidMode();
    // Needs the level 0 rate restored just above; a count taken from a faster level would fall
    // short of it and delay the first shot.
    currentShootCountUp = currentShootRate;
    target.Reset();
}

void GunController::DeactivateRapidMode() {
    gunLevel = 0;
    currentShootRate = RateOf(0);
    if (!bulletTemplates.empty()) currentBulletTemplate = bulletTemplates[0];
}

Bullet* GunController::GetPooledBullets() {
    for (const auto& h : bulletPool)
        if (Bullet* b = h.Get(); b && !b->gameObject().activeSelf() && !b->IsDestroyPending()) return b;
    return AddPooledBullet();
}

Bullet* GunController::AddPooledBullet() {
    GameObject* made = currentBulletTemplate.valid() ? Instantiate(currentBulletTemplate) : nullptr;
    Bullet* b = made ? made->GetComponent<Bullet>() : nullptr;
    if (!b) {
        if (made) Destroy(made);
        return nullptr;
    }
    bulletPool.emplace_back(b);
    return b;
}

int GunController::ShotsPerFullRelease() const {
    return static_cast<int>(std::ceil(static_cast<float>(secondaryMaxNumberOfBullets)));
}

int GunController::BulletsOutAtMost(bool releasesOnly) const {
    const float life = LongestBulletLife();
    // Shots fired `rate` apart that are still out when the next one goes.
    auto shotsOut = [life](float rate) {
        return rate > 0.0f ? static_cast<int>(std::ceil(life / rate)) + 1 : 1;
    };
    if (!releasesOnly) return BulletsPerShot() * shotsOut(RateOf(2));
    // With the defaults, min(5, 7) shots for two overlapping releases gives 10 bullets.
    return BulletsPerShot() * std::min(ShotsPerFullRelease(), shotsOut(RateOf(0))) * 2;
}

void GunController::PrepareBullets(bool releasesOnly) {
    const size_t want = static_cast<size_t>(std::max(0, BulletsOutAtMost(releasesOnly)));
    while (bulletPool.size() < want) {
        Bullet* b = AddPooledBullet();
        // If no bullet can be built the pool never reaches its size, so going on would loop
        // forever.
        if (!b) return;
        b->gameObject().SetActive(false);
    }
}

Vec3 GunController::GunPosition() const {
    return transform().position();
}

Bullet* GunController::PlaceBullet(const Vec3& offset) {
    Bullet* b = GetPooledBullets();
    if (!b) return nullptr;
    b->transform().SetPosition(GunPosition() + offset);
    b->gameObject().SetActive(true);
    // Ends a move left from an earlier flight; callers must start their own tweens after this.
    Tweens::Kill(&b->gameObject());
    b->SetDamageAmount(currentBulletDamage);
    return b;
}

bool GunController::HasLiveTarget() const {
    const GameObject* t = target.Get();
    return t && t->activeInHierarchy();
}

void GunController::PickTargetIfNeeded() {
    if (autoTarget && !HasLiveTarget()) target = EnemyManager::GetEnemy();
}

void GunController::PlayShotSound() {
    PlayerSound::PlayAt(mainGunShootSFX, GunPosition(), 0.5f);
}

void GunController::FlyStraight(Bullet& b) {
    // The callback holds a handle because the bullet may be destroyed before its move ends.
    Handle<GameObject> h(&b.gameObject());
    Tweens::Move(b.transform(), Vec3(0, 0, bulletTravelDistance), bulletTravelDuration)
        .SetRelative(true)
        .OnComplete([h] {
            if (GameObject* g = h.Get()) g->SetActive(false);
        });
}

void GunController::Shoot() {
    Bullet* b = PlaceBullet(Vec3(0, 1.2f, 1));
    PlayShotSound();
    PickTargetIfNeeded();
    if (b) FlyStraight(*b);
}

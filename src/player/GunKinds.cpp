/*
 * Supplies the shot patterns and charge releases that replace those of the base gun. Timed fire
 * reaches each kind's Shoot through the base class, and the mini-gun's release does so through
 * scheduled calls, while the laser, orb and both throwers call Shoot directly on release. Charge
 * results are kept in fields such as extraDamage, orbSize and amountCharged, so they must be set
 * before Shoot reads them, and they also shape later shots. The tweened moves started here end by
 * deactivating their object, which lets it be used again. The held flame's StartShooting does not
 * set activateShooting, so the base timer stays out of it.
 */
#include "player/GunKinds.h"

#include <cmath>
#include <span>

#include "core/GameManager.h"
#include "platform/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "player/Bullet.h"
#include "player/BulletKinds.h"
#include "player/PlayerSound.h"
#include "player/SaturatingInt.h"

namespace {

// Ends a flight by making the bullet inactive, which is how the pool recognises a free one. The
// callback captures a handle, so a bullet destroyed in mid-flight is simply skipped.
void DeactivateOnComplete(Tween t, Bullet& b) {
    Handle<GameObject> h(&b.gameObject());
    t.OnComplete([h] {
        if (GameObject* g = h.Get()) g->SetActive(false);
    });
}

struct Spread {
    float dx;
    int yaw;
};

}  // namespace

// ---------------------------------------------------------------- bomb, homing

void GunBomb::Shoot() {
    PlayShotSound();
    PlaceBullet(Vec3(0, 1, 1));
}

void GunHoming::Shoot() {
    PlayShotSound();
    if (autoTarget) {
        PickTargetIfNeeded();
        // Leaving before the sound and the pool means an auto-targeting laser without an enemy
        // does nothing at all.
        if (!HasLiveTarget()) return;
    }
    PlaceBullet(Vec3(0, 1, 1));
}

// ---------------------------------------------------------------- straight missile

void GunMissileStraight::Shoot() {
    PlayShotSound();
    Bullet* b = PlaceBullet(Vec3(0, 0, 1));
    if (ParticleSystem* smoke = smokeParticle.Get()) smoke->Play(false);  // one system
    PickTargetIfNeeded();
    if (!b) return;
    if (autoTarget && HasLiveTarget()) {
        // The target's position is read once, at launch: the missile flies to that point and does
        // not follow an enemy that moves on.
        const Vec3 to = target->transform().position();
        const Vec3 d = to - GunPosition();
        // A target at the gun's own position has no direction; normalizing a zero vector would
        // give an invalid rotation, so the old one stays.
        if (glm::length(d) > 1e-6f) b->transform().SetRotation(LookRotation(glm::normalize(d)));
        DeactivateOnComplete(
            Tweens::Move(b->transform(), to, bulletTravelDurationAutoShoot).SetEase(Ease::Linear), *b);
        return;
    }
    DeactivateOnComplete(Tweens::Move(b->transform(), Vec3(0, 0, bulletTravelDistance), bulletTravelDuration)
                             .SetRelative(true)
                             .SetEase(Ease::InQuad),
                         *b);
}

// ---------------------------------------------------------------- mini-gun

void GunMiniGun::Shoot() {
    // The three random draws below come before the bullet is requested, so a shot uses up the same
    // amount of the random sequence even if no bullet can be built.
    PlayShotSound();
    // One draw per statement (argument order differs between compilers; runs must not).
    const float x = Random::Range(minX, maxX);
    const float y = Random::Range(1.2f, 1.3f);
    const float z = Random::Range(1.2f, 1.8f);
    Bullet* b = PlaceBullet(Vec3(x, y, z));
    PickTargetIfNeeded();
    if (b) FlyStraight(*b);
}

int GunMiniGun::ShotsPerFullRelease() const {
    // By default 5 * 30 = 150 shots, though BulletsOutAtMost caps this by how many can still be
    // flying at the base rate.
    return secondaryMaxNumberOfBullets * chargeMultiplication;
}

void GunMiniGun::ReleaseSecondaryCharge(float amountCharged) {
    if (!bulletTemplates.empty()) currentBulletTemplate = bulletTemplates[0];
    // Rounds down before multiplying, so the shots come in whole groups: half a charge gives
    // floor(2.5) * 30 = 60, and a charge under a fifth gives none with the default of 5.
    ScheduleShots(
        static_cast<int>(std::floor(static_cast<float>(secondaryMaxNumberOfBullets) * amountCharged)) *
        chargeMultiplication);
}

// ---------------------------------------------------------------- laser

void GunLaser::Shoot() {
    if (autoTarget) {
        PickTargetIfNeeded();
        if (!HasLiveTarget()) return;
    }
    PlayShotSound();
    Bullet* b = GetPooledBullets();
    if (!b) return;
    b->transform().SetPosition(GunPosition() + Vec3(0, 1, 1));
    b->gameObject().SetActive(true);
    Tweens::Kill(&b->gameObject());
    // Only the width grows. After a half charge extraSize is 4 * 0.5 = 2, so x becomes 2 * 3 = 6
    // while height and length keep their original values. Setting the scale from originalScale
    // each time keeps a reused beam from growing further.
    b->transform().SetLocalScale(
        Vec3(originalScale.x * (extraSize + 1.0f), originalScale.y, originalScale.z));
    b->SetDamageAmount(SaturatingInt((extraDamage + 1.0f) * static_cast<float>(currentBulletDamage)));
    b->shootRate = currentShootRate;
    FlyStraight(*b);
}

void GunLaser::ReleaseSecondaryCharge(float amountCharged) {
    // Overwrites the previous release's bonus instead of adding to it; timed shots keep using
    // these values until the next release. A full charge doubles the damage.
    extraDamage = amountCharged;
    extraSize = sizeMultiplier * amountCharged;
    Shoot();
}

// ---------------------------------------------------------------- orb

void GunOrb::ReleaseSecondaryCharge(float amountCharged) {
    // Rounds down to a whole size: half of 5 gives 2, and a charge under a fifth gives 0 with the
    // default, an orb that stays at zero scale.
    orbSize = static_cast<int>(std::floor(static_cast<float>(secondaryMaxNumberOfBullets) * amountCharged));
    Shoot();
}

void GunOrb::Shoot() {
    PlayShotSound();
    Bullet* b = GetPooledBullets();
    if (!b) return;
    b->transform().SetPosition(GunPosition() + Vec3(0, 1, 1));
    // A reused orb still has its last size, so it starts again from zero and grows to orbSize in
    // 0.1 s. The growth tween has to start after the kill, which clears what the previous flight
    // left.
    b->transform().SetLocalScale(Vec3(0.0f));
    b->gameObject().SetActive(true);
    Tweens::Kill(&b->gameObject());
    Tweens::Scale(b->transform(), static_cast<float>(orbSize), 0.1f);
    b->SetDamageAmount(currentBulletDamage);
    PickTargetIfNeeded();
    if (autoTarget && HasLiveTarget()) {
        // Only the direction comes from the target: the orb travels 50 units along it, however
        // near the enemy is, so it can pass beyond it.
        Vec3 d = target->transform().position() - GunPosition();
        if (glm::length(d) > 1e-6f) d = glm::normalize(d);
        b->transform().LookAt(target->transform().position());
        DeactivateOnComplete(
            Tweens::Move(b->transform(), d * 50.0f, bulletTravelDurationAutoShoot).SetRelative(true), *b);
        return;
    }
    FlyStraight(*b);
}

// ---------------------------------------------------------------- plus

void GunPlus::Shoot() {
    PlayShotSound();
    if (!currentBulletTemplate.valid()) return;
    struct Shot {
        Vec3 offset;
        float yaw;
        Vec3 move;
    };
    // Yaw and move must agree: -90 degrees faces -x and goes with a move of -50 along x, so a
    // changed direction needs both edited.
    static const Shot shots[] = {
        {Vec3(-0.5f, 1, 1), 0.0f, Vec3(0, 0, 50)},
        {Vec3(0.5f, 1, 1), 0.0f, Vec3(0, 0, 50)},
        {Vec3(0, 1, 0), -90.0f, Vec3(-50, 0, 0)},
        {Vec3(0.5f, 1, 0), 90.0f, Vec3(50, 0, 0)},
    };
    for (const Shot& s : shots) {
        GameObject* copy =
            SpawnKept(currentBulletTemplate, GunPosition() + s.offset, QuatFromEuler(Vec3(0, s.yaw, 0)));
        if (!copy) continue;
        copy->SetName("Bullets");
        // A copy a hit ended early may still have its last move running.
        Tweens::Kill(&copy->transform());
        Handle<GameObject> h(copy);
        Tweens::Move(copy->transform(), s.move, kMoveTime).SetRelative(true).OnComplete([h] {
            if (GameObject* g = h.Get()) g->SetActive(false);
        });
    }
}

void GunPlus::PrepareBullets(bool releasesOnly) {
    if (!currentBulletTemplate.valid()) return;
    // prepared_ outlives the call, so a repeated call adds only what is still lacking, and a
    // failed copy is not counted. With the base rates, timed fire wants 4 * 14 = 56 copies, as 1.5
    // s of flight at 0.12 s a shot makes 14 shots.
    for (const int want = BulletsOutAtMost(releasesOnly); prepared_ < want; ++prepared_) {
        GameObject* copy = InstantiateKept(currentBulletTemplate);
        if (!copy) return;
        copy->SetName("Bullets");
        copy->SetActive(false);
    }
}

// ---------------------------------------------------------------- thrower

void GunThrower::StartShooting() {
    // Asked every frame of play: a flame already burning only takes the gun's current damage
    // and rate; lighting it again (and its sound) is for when it is out.
    if (BulletThrower* b = bullet.Get(); b && b->IsThrowing()) {
        b->SetDamageAmount(currentBulletDamage);
        b->shootRate = RateOf(0);
        return;
    }
    Shoot();
}

void GunThrower::StopShooting() {
    if (BulletThrower* b = bullet.Get()) b->StopThrowing();
}

void GunThrower::PrepareBullets(bool) {
    // One flame is enough, since Shoot keeps it in bullet and lights the same one again.
    if (bulletPool.empty())
        if (Bullet* b = AddPooledBullet()) b->gameObject().SetActive(false);
}

void GunThrower::ReleaseSecondaryCharge(float) {
    if (!bulletTemplates.empty()) currentBulletTemplate = bulletTemplates[0];
    Shoot();
}

void GunThrower::Shoot() {
    PlayShotSound();
    // Looks for a flame only while none is held or the held one has been destroyed. A pool bullet
    // of another type fails the cast and leaves the handle empty, so nothing is lit.
    if (!bullet) {
        Bullet* b = GetPooledBullets();
        bullet = b ? dynamic_cast<BulletThrower*>(b) : nullptr;
    }
    BulletThrower* b = bullet.Get();
    if (!b) return;
    b->gameObject().SetActive(true);
    Tweens::Kill(&b->gameObject());
    // The flame follows the gun.
    b->transform().SetParent(&transform(), false);
    // Set after parenting, because this offset is relative to the gun and keeps the flame 1.2
    // units above it as it moves.
    b->transform().SetLocalPosition(Vec3(0, 1.2f, 0));
    b->SetDamageAmount(currentBulletDamage);
    b->shootRate = RateOf(0);
    PickTargetIfNeeded();
    b->StartThrowing();
}

// ---------------------------------------------------------------- wide

Vec3 GunWide::GetPositionWithAngle(Vec3 center, float radius, int ang) {
    // Angles run from +z toward +x: 0 gives (0, 0, radius) and 90 gives (radius, 0, 0), matching a
    // yaw about the y axis.
    const float a = static_cast<float>(ang) * Mathf::Deg2Rad;
    return center + radius * Vec3(Mathf::Sin(a), 0.0f, Mathf::Cos(a));
}

void SendAlongAngle(GunController&, Bullet& b, float yaw, float duration) {
    const int ang = static_cast<int>(yaw);
    const Vec3 start = b.transform().position();
    // Brings negative angles into 0..359, since % keeps the sign in C++: -5 becomes (-5 + 360) %
    // 360 = 355.
    b.transform().SetEulerAngles(Vec3(0, static_cast<float>((ang % 360 + 360) % 360), 0));
    DeactivateOnComplete(
        Tweens::Move(b.transform(), GunWide::GetPositionWithAngle(start, 30.0f, ang), duration), b);
}

std::string GunWide::GetBulletDamageWithAttackLevel(int attackLevel) {
    SetAttackLevel(attackLevel);
    // Shows the damage of seven bullets together, the full spread: 100 per bullet becomes 7 before
    // formatting. Like the base version, it also sets the gun's level.
    return GameManager::CurrencyToString(static_cast<float>(currentBulletDamage) * 7.0f / 100.0f);
}

void GunWide::Shoot() {
    PlayShotSound();
    PickTargetIfNeeded();
    // The last two only when the gun aims by itself.
    static constexpr Spread kSpread[] = {{-0.1f, -5}, {0.1f, 5}, {-0.2f, -10}, {0.2f, 10},
                                         {0.0f, 0},   {-0.3f, -15}, {0.3f, 15}};
    // An auto-targeting gun takes the first five entries, yaws from -10 to 10; otherwise all seven
    // go, out to 15 degrees each side. BulletsPerShot returns the same counts and must change with
    // them.
    for (const Spread& s : std::span(kSpread).first(autoTarget ? 5 : 7))
        if (Bullet* b = PlaceBullet(Vec3(s.dx, 1, 1)))
            SendAlongAngle(*this, *b, static_cast<float>(s.yaw), bulletTravelDuration);
}

// ---------------------------------------------------------------- wide thrower

void GunWideThrower::ReleaseSecondaryCharge(float input) {
    // A charge this small is dropped before anything is stored, so the previous amountCharged
    // stays in place.
    if (input <= 0.02f) return;
    amountCharged = input;
    if (!bulletTemplates.empty()) currentBulletTemplate = bulletTemplates[0];
    Shoot();
}

// Uses the same 0.33 and 0.66 steps as the bullet count in Shoot: a charge of 0.5 gives a wave 5
// wide with three bullets, and auto-targeting takes the largest of both.
float GunWideThrower::WaveWidth() const {
    if (autoTarget) return 8.0f;
    if (amountCharged < 0.33f) return 2.0f;
    if (amountCharged < 0.66f) return 5.0f;
    return 8.0f;
}

Bullet* GunWideThrower::TakeInvisibleBullet() {
    for (const auto& h : invisibleBulletPool)
        if (Bullet* b = h.Get(); b && !b->gameObject().activeSelf() && !b->IsDestroyPending()) return b;
    Bullet* b = AddInvisibleBullet();
    if (b) {
        b->gameObject().SetActive(true);
        Tweens::Kill(&b->gameObject());
    }
    return b;
}

Bullet* GunWideThrower::AddInvisibleBullet() {
    GameObject* made = invisibleBulletTemplate.valid() ? Instantiate(invisibleBulletTemplate) : nullptr;
    Bullet* b = made ? made->GetComponent<Bullet>() : nullptr;
    if (!b) {
        if (made) Destroy(made);
        return nullptr;
    }
    invisibleBulletPool.emplace_back(b);
    return b;
}

void GunWideThrower::PrepareBullets(bool releasesOnly) {
    GunController::PrepareBullets(releasesOnly);
    while (invisibleBulletPool.size() < 2) {
        Bullet* b = AddInvisibleBullet();
        // Stops when the template yields no wave, as the pool could then never reach two.
        if (!b) return;
        b->gameObject().SetActive(false);
    }
}

void GunWideThrower::Shoot() {
    PlayerSound::PlayRandomAt(gunThrowerSFX, GunPosition(), 0.5f);
    if (Bullet* wave = TakeInvisibleBullet()) {
        invisibleBullet = wave;
        wave->gameObject().SetActive(true);
        wave->transform().SetPosition(GunPosition() + Vec3(0, 1.2f, 1));
        // The charge raises the wave's damage only: at 0.5 it deals 1.5 times currentBulletDamage,
        // while the spread bullets below keep the plain amount from PlaceBullet.
        wave->SetDamageAmount(
            SaturatingInt((amountCharged + 1.0f) * static_cast<float>(currentBulletDamage)));
        wave->shootRate = currentShootRate;
        wave->transform().SetLocalScale(Vec3(WaveWidth(), 5, 5));
        if (auto* w = dynamic_cast<BulletInvisibleWideThrower*>(wave))
            w->ShootForward(30.0f, bulletTravelDuration);
    }
    PickTargetIfNeeded();
    // One bullet, three from a third of the bar, five from two thirds (always five when aiming).
    static constexpr Spread kSpread[] = {{0.0f, 0}, {0.1f, 5}, {-0.1f, -5}, {0.2f, 10}, {-0.2f, -10}};
    const size_t n = autoTarget || amountCharged >= 0.66f ? 5 : amountCharged >= 0.33f ? 3 : 1;
    for (const Spread& s : std::span(kSpread).first(n))
        if (Bullet* b = PlaceBullet(Vec3(s.dx, 1, 1)))
            SendAlongAngle(*this, *b, static_cast<float>(s.yaw), bulletTravelDuration);
}

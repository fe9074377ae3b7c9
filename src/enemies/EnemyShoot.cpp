/*
 * Runs an enemy that carries a gun, warns with a red tint and turns towards its target.
 * OnStartFunction attaches the gun and copies its rate, entering the detector volume starts the
 * repeating warning and the delayed first shot, and Update advances the tint and the turn. Leaving
 * the volume, being destroyed or being disabled stops the gun.
 */
#include "enemies/EnemyShoot.h"

#include <glm/gtc/quaternion.hpp>

#include "enemies/EnemyGunController.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Ease.h"

const std::string EnemyShoot::kChargingBeforeShoot = "ChargingBeforeShoot";
const std::string EnemyShoot::kStartShooting = "StartShooting";

void EnemyShoot::OnStartFunction() {
    EnemyGunController* gun = enemyGunInstance.Get();
    if (!gun) {
        GameObject* made = enemyGunTemplate.valid() ? Instantiate(enemyGunTemplate) : nullptr;
        gun = made ? made->GetComponent<EnemyGunController>() : nullptr;
        if (!gun) {
            // An object without a gun component is not left behind. The enemy then works without a
            // gun, since later uses check the handle first.
            if (made) Destroy(made);
            return;
        }
        enemyGunInstance = gun;
    } else {
        gun->StopShooting();
    }
    gun->transform().SetParent(&transform(), false);
    if (Transform* slot = enemyGunSlot.Get()) gun->transform().SetPosition(slot->position());
    // The warning repeats at this rate, so it has to be copied before the enemy enters the volume.
    shootRate = gun->shootRate;
}

void EnemyShoot::OnEnterEnemyManagerCollider() {
    // Coming back into the volume restarts the rhythm rather than adding a second one.
    CancelInvoke(kChargingBeforeShoot);
    InvokeRepeating(kChargingBeforeShoot, 0.0f, shootRate, [this] { ChargingBeforeShoot(); });
    // The delay equals kTintUp, so the first shot falls on full red.
    Invoke(kStartShooting, kFirstShotDelay, [this] {
        if (EnemyGunController* gun = enemyGunInstance.Get()) gun->StartShooting();
    });
}

void EnemyShoot::StopGun() {
    if (EnemyGunController* gun = enemyGunInstance.Get()) gun->StopShooting();
}

void EnemyShoot::OnExitEnemyManagerCollider() {
    StopGun();
}

void EnemyShoot::OnEnemyDestroyed() {
    StopGun();
}

void EnemyShoot::ChargingBeforeShoot() {
    // Zero makes the tint active; a tint still running starts over from white.
    redTween.elapsed = 0.0f;
}

void EnemyShoot::SetTint(const Color& c) {
    if (MeshRenderer* r = myRenderer.Get()) r->material().color = c;
}

void EnemyShoot::AdvanceTint() {
    if (!redTween.IsActive()) return;
    redTween.elapsed += Time::deltaTime();
    const float t = redTween.elapsed;
    if (t < kTintUp) {
        SetTint(Lerp(Color::White(), Color::Red(), EaseValue(Ease::OutQuad, t / kTintUp)));
    } else if (t < kTintUp + kTintDown) {
        // At t = 0.55 the fade back is half through, which out-quad turns into 75% white.
        SetTint(Lerp(Color::Red(), Color::White(), EaseValue(Ease::OutQuad, (t - kTintUp) / kTintDown)));
    } else {
        SetTint(Color::White());
        redTween.Kill();
    }
}

void EnemyShoot::Update() {
    Drift();
    AdvanceTint();
    // Face the gun's target in the ground plane, or straight down the screen.
    Quat want = QuatFromEuler(Vec3(0, 180, 0));
    EnemyGunController* gun = enemyGunInstance.Get();
    if (GameObject* t = gun ? gun->LiveTarget() : nullptr) {
        Vec3 d = t->transform().position() - transform().position();
        d.y = 0.0f;
        // A target at the same ground position has no direction, and normalizing a zero vector
        // would give NaN.
        if (glm::length(d) > 1e-4f) want = LookRotation(glm::normalize(d));
    }
    // A 0.02 s frame turns a fifth of the remaining way; frames of 0.1 s or longer reach the
    // wanted rotation at once, never past it.
    const float k = Mathf::Clamp01(Time::deltaTime() * 10.0f);
    transform().SetRotation(Mathf::Slerp(transform().rotation(), want, k));
}

void EnemyShoot::OnDisable() {
    EnemyNormal::OnDisable();
    StopGun();
    redTween.Kill();
    transform().SetEulerAngles(Vec3(0, 180, 0));
    SetTint(Color::White());
    shootable = false;
    destroyed = false;
    firstShot = false;
    currentEnemySpeed = enemySpeed;
    // Each life's first shot leaves as its warning peaks, as the first life's did.
    if (EnemyGunController* gun = enemyGunInstance.Get()) gun->currentShootCountUp = gun->currentShootRate;
}

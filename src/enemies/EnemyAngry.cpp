/*
 * Turns an enemy's first hit into a timed charge. The first-hit hook starts a shake, a red tint
 * and the lane warning together, and Update holds the enemy still while they run. When the tint
 * ends, its callback raises the speed and clears the flag, so the ordinary drift performs the
 * rush. OnDisable stops both tweens and restores the values for the next pooled life.
 */
#include "enemies/EnemyAngry.h"

#include "core/GameManager.h"
#include "enemies/EnemyAngryChargeController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/RenderAudioTweens.h"
#include "platform/tween/Tweens.h"
#include "player/HealthBarController.h"

void EnemyAngry::ShowDust(bool shown) {
    GameObject* dust = dustTrail.Get();
    if (!dust) return;
    dust->SetActive(shown);
    if (ParticleSystem* ps = dust->GetComponent<ParticleSystem>(); ps && shown) ps->Play();
}

void EnemyAngry::OnAwakeFunction() {
    EnemyNormal::OnAwakeFunction();
    ChargeWarning();
}

// Returns the existing warning or builds one; without a valid template it gives null and the
// charge runs unmarked.
EnemyAngryChargeController* EnemyAngry::ChargeWarning() {
    if (EnemyAngryChargeController* c = enemyAngryChargeInstance.Get()) return c;
    if (!enemyAngryChargeTemplate.valid()) return nullptr;
    GameObject* made = InstantiateAsleep(enemyAngryChargeTemplate);
    if (!made) return nullptr;
    enemyAngryChargeInstance = made->GetComponent<EnemyAngryChargeController>();
    return enemyAngryChargeInstance.Get();
}

void EnemyAngry::ExtraFunctionOnEnable() {
    ShowDust(false);
}

void EnemyAngry::OnStartFunction() {
    currentEnemySpeed = enemySpeed;
}

// The flag is true only during the wind-up, not the rush: drift stops for it, then resumes at 50
// units a second.
void EnemyAngry::Update() {
    if (!isChargingForward) {
        Drift();
        return;
    }
    HealthBarFollow();
}

void EnemyAngry::SpecialEffectOnFirstHit() {
    // Only later hits lose the blink; this one's was queued before the hook ran.
    shouldBlinkWhenShot = false;  // for the rest of this object's existence
    ChargeForward();
}

void EnemyAngry::ChargeForward() {
    EnemyAngryChargeController* indicator = ChargeWarning();
    if (indicator) {
        // On the world canvas, where it lives from its first showing on.
        Transform& t = indicator->transform();
        if (GameObject* canvas = GameManager::WorldCanvas(); canvas && t.parent() != &canvas->transform())
            t.SetParent(&canvas->transform(), true);
        indicator->gameObject().SetActive(true);
    }
    const Vec3 p = transform().position();
    if (indicator) indicator->transform().SetPosition(Vec3(p.x, p.y, p.z + healthBarOffset.z));

    isChargingForward = true;
    shakingTween = Tweens::ShakeRotation(transform(), kChargeSeconds, 30.0f, 200, 90.0f, true);
    if (indicator) indicator->AnimatingChargeImage();
    if (MeshRenderer* r = myRenderer.Get()) {
        redTween = Tweens::MaterialColor(*r, Color::Red(), kChargeSeconds).OnComplete([this] {
            currentEnemySpeed = kChargeSpeed;
            ShowDust(true);
            isChargingForward = false;
        });
    } else {
        // No renderer to tint: the rush still comes after the same 2 s.
        redTween = Tweens::Delay(kChargeSeconds, [this] {
                       currentEnemySpeed = kChargeSpeed;
                       ShowDust(true);
                       isChargingForward = false;
                   }).SetTarget(this);
    }
}

void EnemyAngry::OnDisable() {
    CancelInvoke();
    // Both tweens must end here: a surviving tint callback could set the rush speed on a disabled
    // or reused enemy.
    shakingTween.Kill();
    redTween.Kill();
    // A shake cut short can leave the enemy tilted, so it is turned back to 180 degrees about y.
    transform().SetRotation(QuatFromEuler(Vec3(0, 180, 0)));
    if (MeshRenderer* r = myRenderer.Get()) r->material().color = Color::White();
    isChargingForward = false;
    shootable = false;
    destroyed = false;
    firstShot = false;
    currentEnemySpeed = enemySpeed;
    HideHealthBar();
    if (EnemyAngryChargeController* indicator = enemyAngryChargeInstance.Get()) indicator->TurnOff();
}

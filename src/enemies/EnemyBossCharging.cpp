/*
 * Keeps one charge warning per boss behind a handle and reuses it for every charge. Indicator()
 * makes it on first need, ShowCharge() moves it to the boss and starts it, and HideCharge() stops
 * it. The warning is not the boss's child, so switching the boss off would leave it on screen;
 * both DestroyEnemy() and OnDisable() therefore hide it.
 */
#include "enemies/EnemyBossCharging.h"

#include "core/GameManager.h"
#include "enemies/EnemyAngryChargeController.h"
#include "platform/render/MeshRenderer.h"

EnemyAngryChargeController* EnemyBossCharging::Indicator() {
    if (EnemyAngryChargeController* c = enemyAngryChargeInstance.Get()) return c;
    if (!enemyAngryChargeTemplate.valid()) return nullptr;
    GameObject* made = Instantiate(enemyAngryChargeTemplate);
    if (!made) return nullptr;
    if (GameObject* canvas = GameManager::WorldCanvas()) made->transform().SetParent(&canvas->transform(), true);
    // Set after the parenting, so 1.5 is the final local scale under the canvas.
    made->transform().SetLocalScale(Vec3(1.5f));
    made->SetActive(false);
    enemyAngryChargeInstance = made->GetComponent<EnemyAngryChargeController>();
    return enemyAngryChargeInstance.Get();
}

void EnemyBossCharging::ShowCharge(bool withBossRotation) {
    EnemyAngryChargeController* c = Indicator();
    if (!c) return;
    Transform& t = c->transform();
    const Vec3 p = transform().position();
    t.SetPosition(Vec3(p.x, p.y, p.z + healthBarOffset.z));
    if (withBossRotation) t.SetRotation(transform().rotation());
    c->gameObject().SetActive(true);
    c->AnimatingChargeImage();
}

void EnemyBossCharging::HideCharge() {
    // Reads the handle and not Indicator(), so hiding a warning that was never made does not build
    // one.
    if (EnemyAngryChargeController* c = enemyAngryChargeInstance.Get()) {
        c->TurnOff();
        c->gameObject().SetActive(false);
    }
}

bool EnemyBossCharging::IsWarning() const {
    const EnemyAngryChargeController* c = enemyAngryChargeInstance.Get();
    if (!c || c->chargeImages.size() < 2) return false;
    const GameObject* lane = c->chargeImages[1].Get();
    return lane && lane->activeInHierarchy();
}

void EnemyBossCharging::DestroyEnemy() {
    if (destroyed) return;
    HideCharge();
    EnemyBoss::DestroyEnemy();
}

void EnemyBossCharging::OnDisable() {
    EnemyBoss::OnDisable();
    HideCharge();
    // A boss that went while red comes back in its own colours.
    if (MeshRenderer* r = myRenderer.Get()) r->material().color = Color::White();
}

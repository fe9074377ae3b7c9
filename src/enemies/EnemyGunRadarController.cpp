/*
 * Passes trigger contacts on to the gun as its target; the gun is looked up in Awake.
 */
#include "enemies/EnemyGunRadarController.h"

#include "enemies/EnemyGunController.h"
#include "platform/physics/Collider.h"

void EnemyGunRadarController::Awake() {
    if (!enemyGunInstance) enemyGunInstance = GetComponentInParent<EnemyGunController>(true);
    rotation = transform().rotation();
}

void EnemyGunRadarController::LateUpdate() {
    // Undoes any turn taken over from the gun, so the volume stays fixed in the world.
    transform().SetRotation(rotation);
}

void EnemyGunRadarController::OnTriggerEnter(Collider& other) {
    if (EnemyGunController* gun = enemyGunInstance.Get()) gun->LockInTarget(&other.gameObject());
}

void EnemyGunRadarController::OnTriggerExit(Collider&) {
    if (EnemyGunController* gun = enemyGunInstance.Get()) gun->RemoveTarget();
}

#include "player/SidekickController.h"

#include "core/GameManager.h"
#include "platform/tween/Tweens.h"
#include "player/GunController.h"
#include "player/Vehicle.h"
#include "player/VehicleManager.h"

namespace {
constexpr const char* kDeactivateVehicle = "DeactivateVehicle";
}

void SidekickController::Awake() {
    if (GameManager* gm = GameManager::instance.Get()) vehicleManagerInstance = gm->vehicleManagerInstance;
    home_ = transform().localPosition();
}

void SidekickController::ActivateSidekickPowerUp(ID vehicleID, float duration) {
    CancelInvoke();
    Vehicle* v = vehicle();
    if (v) {
        // Still here (or on its way out): stay longer and shoot faster.
        Tweens::Kill(&v->transform());
        v->ActivateRapidMode(duration);
        v->StartShooting();
    } else {
        VehicleManager* manager = vehicleManagerInstance.Get();
        v = manager ? manager->GetVehicle(vehicleID) : nullptr;
        vehicleInstance = v;
        if (!v) return;
        transform().SetLocalPosition(home_);
        GameManager::PlaySidekickFX(vehicleID);
        v->UpdatePreferredGunForMainPlayer(false);
        v->StartShooting();
        v->DisableCollider();  // enemies and their bullets pass through a sidekick
        v->transform().SetParent(&transform(), false);
        v->transform().SetLocalPosition(Vec3(0.0f, 0.0f, kBelow));
    }
    Tweens::LocalMoveZ(v->transform(), 0.0f, kFlyTime);
    Invoke(kDeactivateVehicle, duration, [this] { DeactivateVehicle(); });
}

void SidekickController::DeactivateVehicle() {
    Vehicle* v = vehicle();
    if (!v) {
        gameObject().SetActive(false);
        return;
    }
    v->StopShooting();
    Handle<Vehicle> leaving(v);
    Handle<SidekickController> self(this);
    Tweens::LocalMoveZ(v->transform(), kBelow, kFlyTime).OnComplete([leaving, self] {
        if (Vehicle* gone = leaving.Get()) Destroy(&gone->gameObject());
        if (SidekickController* s = self.Get()) {
            s->vehicleInstance.Reset();
            s->gameObject().SetActive(false);
        }
    });
}

void SidekickController::Update() {
    Vehicle* v = vehicle();
    if (!v) return;
    GunController* gun = v->gunInstance.Get();
    GameObject* target = gun ? gun->target.Get() : nullptr;
    if (!target || !target->activeInHierarchy()) return;
    const Vec3 p = transform().position();
    const float x = p.x + (target->transform().position().x - p.x) * kFollow;
    transform().SetPosition(Vec3(x, 0.0f, p.z));
}

void SidekickController::StartShooting() {
    if (Vehicle* v = vehicle()) v->StartShooting();
}
void SidekickController::StopShooting() {
    if (Vehicle* v = vehicle()) v->StopShooting();
}
void SidekickController::ActivateRapidMode(float duration) {
    if (Vehicle* v = vehicle()) v->ActivateRapidMode(duration);
}

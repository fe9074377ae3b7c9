/*
 * Takes one vehicle copy through flying in, shooting, flying out and sleeping. vehicleInstance
 * holds the copy in flight and kept_ the sleeping one, and the copy passes between them at the end
 * of the flight out and at the next pickup. The fly tweens move the vehicle's local z while Update
 * moves the slot it hangs under, so the two motions do not disturb each other.
 */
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
    // Remembered because Update drags the slot after targets, and each new flight should begin
    // beside the player again.
    home_ = transform().localPosition();
}

void SidekickController::ActivateSidekickPowerUp(ID vehicleID, float duration) {
    // Drops the departure already scheduled: a 10 s pickup taken 6 s into another ends at 16 s,
    // not at 10 s.
    CancelInvoke();
    Vehicle* v = vehicle();
    // A copy stays in vehicleInstance until its flight out completes, so a pickup during that
    // flight turns it round from wherever it is instead of fetching a copy.
    if (v) {
        // Still here (or on its way out): stay longer and shoot faster.
        Tweens::Kill(&v->transform());
        v->ActivateRapidMode(duration);
        v->StartShooting();
    } else {
        v = TakeVehicle(vehicleID);
        vehicleInstance = v;
        // With no copy to be had, neither the banner nor the timer is started.
        if (!v) return;
        transform().SetLocalPosition(home_);
        GameManager::PlaySidekickFX(vehicleID);
        v->StartShooting();
        // Placed at local z -10 so that the move to 0 below, shared with the branch above, becomes
        // the flight in.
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
    // Either object may be destroyed during the 0.5 s flight, so the callback holds handles to
    // both. If the slot is gone, nothing would keep the copy, and it is destroyed.
    Handle<Vehicle> leaving(v);
    Handle<SidekickController> self(this);
    Tweens::LocalMoveZ(v->transform(), kBelow, kFlyTime).OnComplete([leaving, self] {
        SidekickController* s = self.Get();
        if (!s) {
            if (Vehicle* gone = leaving.Get()) Destroy(&gone->gameObject());
            return;
        }
        s->kept_ = leaving;  // asleep with the slot until its next pickup
        s->vehicleInstance.Reset();
        s->gameObject().SetActive(false);
    });
}

Vehicle* SidekickController::TakeVehicle(ID vehicleID) {
    if (Vehicle* v = kept_.Get()) {
        // Cleared first, so the copy is not recorded as asleep once it is handed out or destroyed.
        kept_.Reset();
        if (v->vehicleID == vehicleID) {
            Tweens::Kill(&v->transform());
            // A reused copy still carries the state of its last flight, so it is refitted before
            // it goes out again.
            v->RefitAsSidekick();
            return v;
        }
        Destroy(&v->gameObject());  // another vehicle's (an inconsistent slot list)
    }
    return BuildVehicle(vehicleID);
}

Vehicle* SidekickController::BuildVehicle(ID vehicleID) {
    // The handle is filled in Awake; while it is empty, the manager is fetched from the game
    // controller for this call.
    VehicleManager* manager = vehicleManagerInstance.Get();
    if (!manager)
        if (GameManager* gm = GameManager::instance.Get()) manager = gm->vehicleManagerInstance.Get();
    Vehicle* v = manager ? manager->GetVehicle(vehicleID) : nullptr;
    if (!v) return nullptr;
    v->UpdatePreferredGunForMainPlayer(false);
    v->DisableCollider();  // enemies and their bullets pass through a sidekick
    // Parenting to the slot is what makes the copy follow it, and it lets the fly tweens work in
    // local z.
    v->transform().SetParent(&transform(), false);
    return v;
}

void SidekickController::PrepareVehicle(ID vehicleID) {
    if (gameObject().activeSelf() || vehicle() || kept_) return;  // an idle slot without a copy
    Vehicle* v = BuildVehicle(vehicleID);
    if (!v) return;
    // Asleep under the inactive slot, so it will not start by itself: its bullets now.
    if (GunController* g = v->gunInstance.Get()) g->PrepareBullets(false);
    // Parked at the fly-in start, as a copy that has flown out would be.
    v->transform().SetLocalPosition(Vec3(0.0f, 0.0f, kBelow));
    kept_ = v;
}

void SidekickController::Update() {
    Vehicle* v = vehicle();
    if (!v) return;
    GunController* gun = v->gunInstance.Get();
    GameObject* target = gun ? gun->target.Get() : nullptr;
    // Without an active target the slot stays where it is and does not return home.
    if (!target || !target->activeInHierarchy()) return;
    const Vec3 p = transform().position();
    // Closes 2.5% of the gap: from x 0 with the target at 4 the slot moves to 0.1, then to 0.1975,
    // slowing as it gets near.
    const float x = p.x + (target->transform().position().x - p.x) * kFollow;
    transform().SetPosition(Vec3(x, 0.0f, p.z));
}

void SidekickController::StartShooting() {
    // Reaches only the copy in flight; a sleeping one in kept_ is left alone.
    if (Vehicle* v = vehicle()) v->StartShooting();
}
void SidekickController::StopShooting() {
    if (Vehicle* v = vehicle()) v->StopShooting();
}
void SidekickController::ActivateRapidMode(float duration) {
    if (Vehicle* v = vehicle()) v->ActivateRapidMode(duration);
}

#pragma once
// One sidekick slot: carries a copy of one vehicle that flies in from below (0.5 s),
// shoots with its sidekick gun for the power-up's duration while drifting toward its gun's
// target, then flies out (0.5 s); the slot goes inactive with it. Another pickup of the
// same vehicle while it is here restarts the timer and raises the gun's rapid level.
//
// The copy that flew out is kept (asleep under the inactive slot) and flies in again at the
// slot's next pickup, refitted as a fresh sidekick; the first copy is built when the scene
// starts (PrepareVehicle), so no sidekick builds a vehicle, gun or bullet in play. A slot
// serves one vehicle, so the kept copy is always the right one.
#include "platform/GameObject.h"
#include "player/ID.h"

class Vehicle;
class VehicleManager;

class SidekickController : public Component {
public:
    Handle<VehicleManager> vehicleManagerInstance;  // taken from the game controller when created
    Handle<Vehicle> vehicleInstance;

    static constexpr float kFlyTime = 0.5f;   // seconds to fly in, and to fly out
    static constexpr float kBelow = -10.0f;   // local z it flies in from and out to
    static constexpr float kFollow = 0.025f;  // share of the gap to the target closed per frame

    void Awake() override;
    void Update() override;

    void ActivateSidekickPowerUp(ID vehicleID, float duration);
    // Builds the slot's vehicle ahead of play and keeps it asleep (no-op when it has one).
    void PrepareVehicle(ID vehicleID);
    void DeactivateVehicle();
    void StartShooting();
    void StopShooting();
    void ActivateRapidMode(float duration);

    // The vehicle it carries now, if that copy still lives.
    Vehicle* vehicle() const { return vehicleInstance.Get(); }
    // The copy kept from its last flight, or null.
    Vehicle* keptVehicle() const { return kept_.Get(); }

private:
    // The kept copy when it is that vehicle's, else a new copy from the roster.
    Vehicle* TakeVehicle(ID vehicleID);
    // A new copy from the roster, equipped as a sidekick and carried by the slot.
    Vehicle* BuildVehicle(ID vehicleID);

    Vec3 home_{0.0f};  // where the slot sits beside the player before it follows targets
    Handle<Vehicle> kept_;
};

#pragma once
// The vehicle roster: one template and one progress record per vehicle, in ID order. Hands
// out new vehicle copies with their record attached, remembers the main vehicle (the
// preference "MainVehiclePrefs") and computes the figures behind the upgrade badge.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "player/ID.h"

class Vehicle;
class VehicleInfo;

struct VehicleTemplate {
    ID vehicleID = ID::Tank01;
    Prefab prefab;
};

class VehicleManager : public Component {
public:
    std::vector<VehicleTemplate> vehicleList;
    std::vector<Handle<VehicleInfo>> vehicleInfoList;
    std::vector<Handle<GameObject>> notificationBadge;
    int cheapestUpgradeCoinCost = 0;
    int cheapestUpgradeBoltCost = 0;

    void Awake() override;
    void OnDestroy() override;

    Vehicle* GetVehicle(ID vehicleID);
    Vehicle* GetMainVehicle();
    static ID GetMainVehicleID();
    static int GetPreferredVehicleIndex();
    static void SetMainVehicle(ID vehicleID);
    void UpdateCheapestUpgradeCost();
    void UpdateNotificationBadge();
    int GetNumberOfVehicleUpgrades();
    void PlayerPrestige();
    VehicleInfo* InfoOf(ID vehicleID) const;

private:
    void LoadVehicleProgressOnStart();
    bool listening_ = false;
};

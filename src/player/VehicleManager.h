#pragma once
// The vehicle roster: records, the main vehicle and upgrade levels.
#include "platform/GameObject.h"

class VehicleManager : public Component {
public:
    void PlayerPrestige();
    // Sum over all vehicles of attack + HP + charge levels.
    int GetNumberOfVehicleUpgrades();
    // Until the roster lands, the upgrade count is set directly (scene or tests).
    int numberOfVehicleUpgrades = 0;
};

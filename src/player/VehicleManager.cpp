#include "player/VehicleManager.h"

void VehicleManager::PlayerPrestige() {}
int VehicleManager::GetNumberOfVehicleUpgrades() { return numberOfVehicleUpgrades; }

/*
 * Hands a team slot from one vehicle to the next, clearing the old picture and team position
 * before the new pair is stored.
 */
#include "player/VehiclePageImageSlot.h"

#include "platform/ui/Image.h"
#include "player/Vehicle.h"

void VehiclePageImageSlot::AssignVehicle(Vehicle* vehicle, Image* image) {
    if (Image* shown = currentVehicleImage.Get()) shown->gameObject().SetActive(false);
    // Done before the new position is written, so reassigning the same vehicle still ends with
    // this slot's index.
    if (Vehicle* previous = currentVehicle.Get()) previous->SetVehicleToTeamPosition(-1);
    currentVehicle = vehicle;
    currentVehicleImage = image;
    if (vehicle) vehicle->SetVehicleToTeamPosition(teamPositionIndex);
    if (image) {
        image->transform().SetParent(&transform(), false);
        image->gameObject().SetActive(true);
    }
}

void VehiclePageImageSlot::RemoveVehicleFromSlot() {
    currentVehicle.Reset();
    currentVehicleImage.Reset();
}

#pragma once
// One place in the vehicle page's carousel; the vehicle copy rides on its `vehicleSlot`.
#include "platform/GameObject.h"

class VehiclePageSlotHolder : public Component {
public:
    Handle<GameObject> vehicleSlot;
};

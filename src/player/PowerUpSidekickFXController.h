#pragma once
// The effect announcing a sidekick.
#include "platform/GameObject.h"
#include "player/ID.h"

class PowerUpSidekickFXController : public Component {
public:
    void ActivateSidekickForVehicle(ID vehicleID);
};

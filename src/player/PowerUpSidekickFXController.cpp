#include "player/PowerUpSidekickFXController.h"

void PowerUpSidekickFXController::ActivateSidekickForVehicle(ID) {}

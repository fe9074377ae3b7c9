#pragma once
// The player's sidekicks: activation per vehicle and their shooting.
#include "platform/GameObject.h"
#include "player/ID.h"

class SidekickManager : public Component {
public:
    void StartShooting();
    void StopShooting();
    void ActivateSidekick(ID vehicleID, float duration);
};

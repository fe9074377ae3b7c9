#pragma once
// The sidekick slots, one per vehicle ID: a sidekick pickup brings that vehicle in beside
// the player (SidekickController). A slot already carrying the vehicle is refreshed; one
// carrying another vehicle (an inconsistent list) is left alone. When the scene starts each
// slot gets its vehicle built and kept asleep (guns and bullets included), so no sidekick
// builds anything in play.
#include <vector>

#include "platform/GameObject.h"
#include "player/ID.h"

class SidekickController;

class SidekickManager : public Component {
public:
    std::vector<Handle<SidekickController>> sidekickList;  // indexed by vehicle ID

    void Start() override;
    void StartShooting();
    void StopShooting();
    void ActivateSidekick(ID vehicleID, float duration);
};

#pragma once
// Collect N power-ups of one type ("CollectPowerUp" with the collected PowerUpType; other
// types are ignored). Description arguments: {0} the goal, {1} the type's name as the
// player reads it ("Rapid Fire", in the player's language), {2} what remains. Its record also
// keeps the type.
#include "meta/Mission.h"
#include "player/PowerUpType.h"

class MissionCollectPowerUp : public Mission {
public:
    PowerUpType powerUpType = PowerUpType::RapidFire;

    const char* KindName() const override { return "MissionCollectPowerUp"; }
    void StartListening() override;
    void StopListening() override;
    void LoadMissionProgress() override;
    void SaveMissionProgress() override;
    void UpdateDescription() override;
    void AddAmount(PowerUpType type);

private:
    void Save(bool atOnce);
};

#pragma once
// Collect N power-ups of one type ("CollectPowerUp" with the collected PowerUpType; other
// types are ignored). Description arguments: {0} the goal, {1} the type's name as the
// player reads it ("Rapid Fire", in the player's language), {2} what remains. Its record also
// keeps the type.
#include <string>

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
    void OnChangeLanguage() override;
    void AddAmount(PowerUpType type);

private:
    void Save(bool atOnce);
    // The type's name in the player's language, looked up again only when the type or the
    // language changes.
    const std::string& PowerUpName();
    std::string powerUpName_;
    PowerUpType namedType_ = PowerUpType::RapidFire;
    bool nameKnown_ = false;
};

#pragma once
// The power-up kinds a pickup can be. Each forwards its effect to the game controller with
// the strength of the level bought for it (the per-level arrays hold ten entries, levels
// 0..9; a shorter array gives its last entry, an empty one nothing). The sidekick and the
// score bonus do not depend on the level. The sidekick capsule is in PowerUpTwinBee.h.
#include <string>
#include <vector>

#include "player/ID.h"
#include "player/PowerUp.h"

// The entry of a per-level array for `level`, clamped to the entries there are; 0 if none.
float PerLevel(const std::vector<float>& values, int level);

class PowerUpRapidFire : public PowerUp {
public:
    std::vector<float> durationAmount;  // seconds per level
    std::string localisedString;        // carried by the template; no text is built from it
    std::string GetPowerUpInfoForLevel(int level) override;
    void ActivatePowerUp() override;
};

class PowerUpMagnet : public PowerUp {
public:
    std::vector<float> durationAmount;  // seconds per level
    std::string GetPowerUpInfoForLevel(int level) override;
    void ActivatePowerUp() override;
};

class PowerUpHPHeal : public PowerUp {
public:
    std::vector<float> healAmount;  // fraction of full HP per level
    std::string GetPowerUpInfoForLevel(int level) override;
    void ActivatePowerUp() override;
};

class PowerUpShield : public PowerUp {
public:
    std::vector<float> durationAmount;  // seconds per level
    std::string GetPowerUpInfoForLevel(int level) override;
    void ActivatePowerUp() override;
};

// The score bonus: a random amount from minXPAmount to maxXPAmount, both included.
class PowerUpXPIncrease : public PowerUp {
public:
    int minXPAmount = 50;
    int maxXPAmount = 100;
    std::string GetPowerUpInfoForLevel(int) override { return {}; }
    void ActivatePowerUp() override;
};

// One vehicle as a sidekick for a while. Offered through the capsule, which switches its
// collider on once the capsule has opened.
class PowerUpSidekick : public PowerUp {
public:
    ID vehicleID = ID::Tank01;
    float durationAmount = 10.0f;  // seconds the sidekick stays
    std::string GetPowerUpInfoForLevel(int) override { return {}; }
    void ActivatePowerUp() override;
    void EnableCollider();
    void DisableCollider();
};

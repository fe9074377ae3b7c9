#pragma once
// A power-up pickup in the field.
#include "platform/GameObject.h"
#include "player/PowerUpType.h"

class PowerUp : public Component {
public:
    PowerUpType powerUpType = PowerUpType::RapidFire;
    // Called by the drop right after the pickup is activated and placed.
    virtual void Spawned() { ++spawnedCount; }
    int spawnedCount = 0;
    // Called by the player on contact: start the power-up, then take the pickup away.
    virtual void ActivatePowerUp() {}
    virtual void PowerUpCollected() {}
};

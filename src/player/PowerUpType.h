#pragma once
// The power-up kinds; values are stored and sent with "CollectPowerUp".
enum class PowerUpType : int {
    RapidFire = 0,
    Magnet = 1,
    Heal = 2,
    Sidekick = 3,
    Shield = 4,
    XPIncrease = 5,
    TwinBee = 6
};

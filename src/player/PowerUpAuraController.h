#pragma once
// What shows on the tank while a timed power-up runs, so a player can see it is on: sparks
// at the gun while it fires rapidly, and the magnet's reach as a faint pulsing ring on the
// ground. It only reads the player's state; the modes run in PlayerController and the gun.
#include "platform/GameObject.h"

class PlayerController;

class PowerUpAuraController : public Component {
public:
    Handle<PlayerController> player;
    Handle<GameObject> rapidAura;   // rides on the player
    Handle<GameObject> magnetAura;  // rides on the magnet radar

    void LateUpdate() override;

private:
    float pulse_ = 0.0f;
};

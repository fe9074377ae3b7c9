#pragma once
// The player: steering, modes, firing and the vehicles' lives.
#include "platform/GameObject.h"

class PlayerController : public Component {
public:
    void PrepareToContinueGame();
    void ResetJoystickStarted();
    void PlayerEnter();
    void HealHP(float amount);
    void ActivateMagnetMode(float duration);
    void ActivateShieldMode(float duration);
    void ActivateRapidMode(float duration);
    void UpdateSensitivity();
};

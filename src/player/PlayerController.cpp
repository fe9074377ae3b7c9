#include "player/PlayerController.h"

void PlayerController::PrepareToContinueGame() {}
void PlayerController::ResetJoystickStarted() {}
void PlayerController::PlayerEnter() {}
void PlayerController::HealHP(float) {}
void PlayerController::ActivateMagnetMode(float) {}
void PlayerController::ActivateShieldMode(float) {}
void PlayerController::ActivateRapidMode(float) {}
void PlayerController::UpdateSensitivity() {}

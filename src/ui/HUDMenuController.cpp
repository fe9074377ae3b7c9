#include "ui/HUDMenuController.h"

void HUDMenuController::OnShowGamePlayHUD() {}
void HUDMenuController::OnShowPauseHUD() {}
void HUDMenuController::OnShowMainMenuHUD() {}
void HUDMenuController::ShowPauseButton() {}
void HUDMenuController::HidePauseButton() {}
void HUDMenuController::UpdateChargeBar(float progress, float) { chargeBarFill = progress; }
void HUDMenuController::HurtEffects() {}
void HUDMenuController::ShowCoinBurstParticle(int) {}
void HUDMenuController::ShowBoltBurstParticle(int) {}
void HUDMenuController::UpdateLevelTo(const std::string& level) { levelText = "LEVEL " + level; }

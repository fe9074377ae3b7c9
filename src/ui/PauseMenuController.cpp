/*
 * Passes button presses of the pause menu and the vehicle page on to GameManager.
 */
#include "ui/PauseMenuController.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"

void PauseMenuController::OnPressResumeGame() {
    SoundManager::PlayTapSFX();
    GameManager::ResumeGame();
}

void PauseMenuController::ResumeGame() {
    // Shares the button's path, so resuming this way plays the tap sound too.
    OnPressResumeGame();
}

void PauseMenuController::OnPressRestartGame() {
    SoundManager::PlayTapSFX();
    GameManager::RestartGame();
}

void PauseMenuController::OnPressTutorialButton() {
    SoundManager::PlayTapSFX();
    GameManager::StartTutorialMode();
}

void PauseMenuController::HidePauseMenu() {
    gameObject().SetActive(false);
}

void TankCanvasManager::OnPressBackButton() {
    GameManager::HideVehiclePage();
}

#include "ui/CanvasManager.h"

namespace {
void SetActive(const Handle<GameObject>& h, bool active) {
    if (GameObject* g = h.Get()) g->SetActive(active);
}
}  // namespace

void CanvasManager::ShowMainMenu(bool shouldShow) {
    SetActive(mainMenuObject, shouldShow);
    if (shouldShow && hudMenuInstance) hudMenuInstance->OnShowMainMenuHUD();
}

void CanvasManager::ShowGamePlayHUD() {
    if (hudMenuInstance) hudMenuInstance->OnShowGamePlayHUD();
}

void CanvasManager::ShowPauseMenu() {
    if (hudMenuInstance) hudMenuInstance->OnShowPauseHUD();
    SetActive(pauseMenuObject, true);
}

void CanvasManager::HidePauseMenu() {
    if (hudMenuInstance) hudMenuInstance->OnShowGamePlayHUD();
    SetActive(pauseMenuObject, false);
}

void CanvasManager::HidePauseButton() {
    if (hudMenuInstance) hudMenuInstance->HidePauseButton();
}

void CanvasManager::UpdateChargeBar(float progress, float duration) {
    if (hudMenuInstance) hudMenuInstance->UpdateChargeBar(progress, duration);
}

void CanvasManager::ShowContinue() {
    ++continueShownCount;
    HidePauseButton();
    SetActive(continuePanel, true);
}

void CanvasManager::HideContinueWithPauseButton(bool showPauseButton) {
    SetActive(continuePanel, false);
    if (showPauseButton && hudMenuInstance) hudMenuInstance->ShowPauseButton();
}

void CanvasManager::ShowResultWithStageClear(bool isStageCleared) {
    ++resultShownCount;
    lastResultStageCleared = isStageCleared;
    SetActive(resultPanel, true);
    HidePauseButton();
}

void CanvasManager::ShowNextSteps() { ++nextStepsShownCount; }

void CanvasManager::HideResultScreen() { SetActive(resultPanel, false); }

void CanvasManager::WarnBossWave() { SetActive(bossOverlay, true); }

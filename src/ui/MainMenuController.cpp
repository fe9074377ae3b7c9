/*
 * Shows and hides the menu by driving its tab buttons, and passes button taps on to GameManager.
 * Hiding runs in two steps: the buttons shrink first, then a named delayed call deactivates the
 * object, unless a show in between cancels it.
 */
#include "ui/MainMenuController.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"

void MainMenuController::ShowMainMenuWithDelay(float) {
    CancelInvoke("DeactivateMainTitle");  // shown again before the last hide finished
    if (TabsButtonController* tabs = tabButtonInstance.Get()) tabs->ShowTabsButtonWithDelay(0.0f);
    const std::string& code = Engine::Current().Module<Localization>().CurrentLanguageCode();
    isChinese = code == "zh-TW" || code == "zh-CN";
}

void MainMenuController::HideMainMenu() {
    if (TabsButtonController* tabs = tabButtonInstance.Get()) tabs->HideTabsButton();
    Invoke("DeactivateMainTitle", 0.5f, [this] { gameObject().SetActive(false); });
}

void MainMenuController::OnPressVehicleButton() {
    SoundManager::PlayTapSFX();
    GameManager::ShowVehiclePage();
}

void MainMenuController::OnPressPowerUpButton() {
    SoundManager::PlayTapSFX();
    // With no page plugged in, the tab opens the vehicle page instead.
    if (Base_UI* page = powerUpPage.Get())
        GameManager::ShowMenuPage(page);
    else
        GameManager::ShowVehiclePage();
}

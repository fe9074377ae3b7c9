#include "ui/ConfirmationMenuManager.h"

#include "audio/SoundManager.h"

void ConfirmationMenuManager::ShowMenuWithCallBack(std::function<void()> callback) {
    callbackFct = std::move(callback);
}

void ConfirmationMenuManager::OnPressYesButton() {
    SoundManager::PlayTapSFX();
    // Taken out first: the callback may open the dialog again with a new one.
    std::function<void()> fn = std::move(callbackFct);
    callbackFct = nullptr;
    if (fn) fn();
    gameObject().SetActive(false);
}

void ConfirmationMenuManager::OnPressNoButton() {
    SoundManager::PlayTapSFX();
    callbackFct = nullptr;
    gameObject().SetActive(false);
}

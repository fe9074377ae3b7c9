#include "ui/Base_UI.h"

#include "audio/SoundManager.h"

void Base_UI::Open_UI() {
    isUIOpening = false;
    gameObject().SetActive(true);
    if (isStart && !isUIOpening) {
        isUIOpening = true;
        OnReadyOpenUI();
    }
}

void Base_UI::Start() {
    isStart = true;
    OnReadyStart();
    OnThemeChange();
}

void Base_UI::OnReadyStart() {
    if (!isUIOpening) {
        isUIOpening = true;
        OnReadyOpenUI();
    }
}

void Base_UI::Close_UI() {
    Perpare_Before_Close_UI();
    gameObject().SetActive(false);
}

void Base_UI::_Btn_Close_OnClick() {
    // The small UI click sound; the game's one sound front plays it.
    SoundManager::PlayTapSFX();
    Close_UI();
}

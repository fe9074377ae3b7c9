#include "ui/Base_UI.h"

#include "audio/SoundController.h"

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
    SoundController::PlaySound(SoundType::Click);
    Close_UI();
}

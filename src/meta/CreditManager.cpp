/*
 * Opens the credits page's links by their index in the links array, and hands control back to the
 * settings page when it closes.
 */
#include "meta/CreditManager.h"

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "platform/Application.h"

void CreditManager::Open(size_t link) {
    SoundManager::PlayTapSFX();
    // A platform without an opener logs the failure; the page stays as it is.
    if (!links[link].empty()) Application::OpenURL(links[link]);
}

void CreditManager::OnPressCreditOneTwitter() {
    Open(0);
}
void CreditManager::OnPressCreditTwoTwitter() {
    Open(1);
}
void CreditManager::OnPressVarnholdTwitterButton() {
    Open(2);
}
void CreditManager::OnPressVarnholdFacebook() {
    Open(3);
}

void CreditManager::OnPressBackButton() {
    SoundManager::PlayCancelSFX();
    gameObject().SetActive(false);
    // Sent last, so listeners find this page already inactive.
    EventManager::TriggerEvent(CONSTANTS::EVENT_SETTING_LISTEN_TO_ANDROID_BACK_BUTTON);
}

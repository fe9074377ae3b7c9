/*
 * Copies stored preferences into the page's widgets and writes the player's presses back. Awake
 * fills the slider, the shadow pair and the audio pairs once; after that a switch's handler
 * changes the value at its owner, redraws from there, and then calls Store to flush. The owners
 * are Prefs for sensitivity, SoundManager for audio and GameSingleton for shadows, so the page
 * holds no copy that could drift. The back key works from the inside out, closing an open sub-page
 * before the page itself.
 */
#include "meta/SettingManager.h"

#include <cmath>
#include <cstdio>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "meta/CreditManager.h"
#include "meta/LanguageManager.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"
#include "player/VehiclePageController.h"
#include "ui/MasterMenuManager.h"

namespace {

// Null when the game manager or the menu is missing, or when the menu's page is of another type,
// since dynamic_cast passes null through and rejects a mismatch. Callers must test the result.
VehiclePageController* VehiclePage() {
    GameManager* gm = GameManager::instance.Get();
    MasterMenuManager* menu = gm ? gm->masterMenuManagerInstance.Get() : nullptr;
    return menu ? dynamic_cast<VehiclePageController*>(menu->Get_UI_Verhicle()) : nullptr;
}

void SetActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

// Switches the component's whole object, not just the component. A Handle<GameObject> still goes
// to the plain overload above, because a non-template function wins over an equally good template.
template <class T>
void SetActive(const Handle<T>& component, bool active) {
    if (T* c = component.Get()) c->gameObject().SetActive(active);
}

}  // namespace

void SettingManager::Awake() {
    UpdateSensitivitySlider();
    UpdateShadowButton();
    UpdateAudioPref();
}

void SettingManager::OnEnable() {
    EventManager::StartListening(CONSTANTS::EVENT_SETTING_LISTEN_TO_ANDROID_BACK_BUTTON,
                                 EventListener::Of(this, &SettingManager::OnSettingBackButton));
}

// Names the same event, object and method as OnEnable; change the two together, or the
// registration is not undone.
void SettingManager::OnDisable() {
    EventManager::StopListening(CONSTANTS::EVENT_SETTING_LISTEN_TO_ANDROID_BACK_BUTTON,
                                EventListener::Of(this, &SettingManager::OnSettingBackButton));
}

// A change the player made goes to disk now, not at the next pause or quit.
void SettingManager::Store(const char* what) {
    if (Prefs::Flush())
        Debug::Log(std::string("Settings: ") + what + " stored");
    else
        Debug::LogWarning(std::string("Settings: ") + what + " could not be saved yet; the next save tries again");
}

// ---------------------------------------------------------------- sensitivity

void SettingManager::UpdateSensitivitySlider() {
    Slider* slider = sensitivitySlider.Get();
    if (!slider) return;
    float v = Prefs::GetFloat(CONSTANTS::JOYSTICK_SENSITIVITY, CONSTANTS::PLAYER_PREFS_DEFAULT_JOYSTICK_SENSITIVITY);
    // NaN needs the isfinite test because it compares false with everything, including v <= 0.
    // Only the display falls back to the default; the stored value is left as it is.
    if (!std::isfinite(v) || v <= 0.0f) v = CONSTANTS::PLAYER_PREFS_DEFAULT_JOYSTICK_SENSITIVITY;
    // Shown without reporting back: reading the store must not write it.
    slider->SetValueWithoutNotify(v);
    // The silent set above does not reach OnPressSensitivitySlider, so the label has to be
    // refreshed here.
    ShowSensitivity();
}

void SettingManager::ShowSensitivity() {
    Slider* slider = sensitivitySlider.Get();
    Text* t = sensitivityValueText.Get();
    if (!slider || !t) return;
    char buf[16];
    // One decimal is for display only: 0.84 reads "0.8" while the full value is what gets stored.
    // snprintf cuts text longer than the buffer and still terminates it.
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(slider->value()));
    t->SetText(buf);
}

void SettingManager::OnPressSensitivitySlider() {
    Slider* slider = sensitivitySlider.Get();
    if (!slider) return;
    // Written before UpdateSensitivity, which is handed no value and so depends on the new one
    // already being in place.
    Prefs::SetFloat(CONSTANTS::JOYSTICK_SENSITIVITY, slider->value());
    ShowSensitivity();
    // The steering takes the new value at once, not only from the next run.
    GameManager::UpdateSensitivity();
    Store("sensitivity");
}

// ---------------------------------------------------------------- shadows

void SettingManager::UpdateShadowButton() {
    // One read decides all four objects, so the "on" and "off" halves cannot be told to show
    // together.
    const bool on = GameSingleton::ShadowPreference();
    SetActive(shadowIsOnText, on);
    SetActive(m_Bg_Shadow_On, on);
    SetActive(shadowIsOffText, !on);
    SetActive(m_Bg_Shadow_Off, !on);
}

void SettingManager::OnPressShadowButton() {
    SoundManager::PlayTapSFX();
    // No new state is passed in, so the redraw and the log text both ask for the preference again
    // afterwards.
    GameSingleton::UpdateShadowPreference();
    UpdateShadowButton();
    Store(GameSingleton::ShadowPreference() ? "shadows on" : "shadows off");
}

// ---------------------------------------------------------------- music and effects

void SettingManager::UpdateAudioPref() {
    const bool sfx = SoundManager::IsSFXOn(), music = SoundManager::IsMusicOn();
    SetActive(sfxOnButton, sfx);
    SetActive(sfxOffButton, !sfx);
    SetActive(musicOnButton, music);
    SetActive(musicOffButton, !music);
}

// The button is named after the state it shows, not the one it leads to: it is visible while music
// is on, a press turns music off, and UpdateAudioPref then swaps in the other button.
void SettingManager::OnPressMusicOnButton() {
    SoundManager::SetMusicOn(false);
    SoundManager::PlayTapSFX();
    UpdateAudioPref();
    Store("music off");
}

void SettingManager::OnPressMusicOffButton() {
    SoundManager::SetMusicOn(true);
    SoundManager::PlayTapSFX();
    UpdateAudioPref();
    Store("music on");
}

// The switch comes before the tap: switching effects on is heard, switching them off is not.
void SettingManager::OnPressSFXOnButton() {
    SoundManager::SetSFXOn(false);
    SoundManager::PlayTapSFX();
    UpdateAudioPref();
    Store("effects off");
}

void SettingManager::OnPressSFXOffButton() {
    SoundManager::SetSFXOn(true);
    SoundManager::PlayTapSFX();
    UpdateAudioPref();
    Store("effects on");
}

// ---------------------------------------------------------------- the other buttons

void SettingManager::OnPressLanguageButton() {
    SoundManager::PlayTapSFX();
    // This page stays active underneath; OnBackKey later finds the sub-page by its active state.
    SetActive(languagePage, true);
}

void SettingManager::OnPressCreditButton() {
    SoundManager::PlayTapSFX();
    SetActive(creditPage, true);
}

void SettingManager::OnPressTutorialButton() {
    SoundManager::PlayTapSFX();
    GameManager::StartTutorialMode();
}

void SettingManager::OnPressLeaderboardButton() {
    SoundManager::PlayTapSFX();
    GameSingleton::ShowLeaderboard();
}

void SettingManager::OnPressMoreGames() {
    SoundManager::PlayTapSFX();
}

void SettingManager::OnPressContactUsButton() {}

// Unlike _Btn_Close_OnClick, this leaves through GameManager and raises the result screen's back
// event, without touching the vehicle page's car layout.
void SettingManager::OnPressBackButton() {
    SoundManager::PlayCancelSFX();
    GameManager::HideSettingMenu();
    EventManager::TriggerEvent(CONSTANTS::EVENT_RESULT_LISTEN_TO_ANDROID_BACK_BUTTON);
}

// Hides the car layout while the page is open; _Btn_Close_OnClick shows it again, so the two calls
// must stay paired.
void SettingManager::OnReadyOpenUI() {
    if (VehiclePageController* page = VehiclePage()) page->Set_Active_Layout_Scroll_Car(false);
}

void SettingManager::_Btn_Close_OnClick() {
    SoundManager::PlayCancelSFX();
    if (VehiclePageController* page = VehiclePage()) page->Set_Active_Layout_Scroll_Car(true);
    gameObject().SetActive(false);
}

void SettingManager::OnBackKey() {
    // One key press closes one level. The return comes even if the sub-page has no manager
    // component, so the press never falls through and closes the page beneath an open sub-page.
    if (GameObject* sub = languagePage.Get(); sub && sub->activeInHierarchy()) {
        if (LanguageManager* m = sub->GetComponent<LanguageManager>()) m->OnPressBackButton();
        return;
    }
    if (GameObject* sub = creditPage.Get(); sub && sub->activeInHierarchy()) {
        if (CreditManager* m = sub->GetComponent<CreditManager>()) m->OnPressBackButton();
        return;
    }
    _Btn_Close_OnClick();
}

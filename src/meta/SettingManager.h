#pragma once
// The settings page on the master menu (a Base_UI page): music, effects and shadows switches,
// the steering sensitivity slider, and the ways to the language and credits sub-pages, the
// tutorial and the leaderboard. The page shows what is stored: it reads the switches when
// created and again after each of its own buttons. Every change is flushed to the save at
// once, so a setting survives the program being killed right after it.
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/Base_UI.h"

class SettingManager : public Base_UI {
public:
    // --- scene data ---
    Handle<GameObject> creditPage;
    Handle<GameObject> languagePage;
    Handle<Slider> sensitivitySlider;
    Handle<GameObject> sensitivityObj;
    Handle<Text> sensitivityValueText;  // the value beside the slider ("0.8"), when set
    Handle<Text> shadowIsOnText, shadowIsOffText;
    Handle<GameObject> m_Bg_Shadow_On, m_Bg_Shadow_Off;
    Handle<GameObject> musicOnButton, musicOffButton;
    Handle<GameObject> sfxOnButton, sfxOffButton;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateSensitivitySlider();
    // Wired to the slider's value change: stores the value and hands it to the steering.
    void OnPressSensitivitySlider();
    void UpdateShadowButton();
    void OnPressShadowButton();
    void UpdateAudioPref();
    void OnPressMusicOnButton();
    void OnPressMusicOffButton();
    void OnPressSFXOnButton();
    void OnPressSFXOffButton();
    void OnPressLanguageButton();
    void OnPressCreditButton();
    void OnPressTutorialButton();
    void OnPressLeaderboardButton();
    void OnPressMoreGames();
    void OnPressContactUsButton();
    void OnPressBackButton();

    void OnReadyOpenUI() override;
    void _Btn_Close_OnClick() override;
    // The language or credits sub-page goes first, then the page itself.
    void OnBackKey() override;

private:
    void OnSettingBackButton() {}  // the sub-pages' back event needs no answer from the page
    static void Store(const char* what);
    void ShowSensitivity();
};

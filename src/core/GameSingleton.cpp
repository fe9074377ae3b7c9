/*
 * Keeps one instance alive across scene loads and carries the restart flag, games counter and
 * shadow setting from run to run. The first Awake claims `instance`, reads the saved preference
 * and applies the quality level. The static calls then act on that instance and do nothing without
 * one.
 */
#include "core/GameSingleton.h"

#include "core/CONSTANTS.h"
#include "persistence/PrefsX.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/Prefs.h"

void GameSingleton::Awake() {
    if (instance && instance.Get() != this) {
        // Returning before the resets below keeps the flag and count set by RestartLevel; Start
        // and OnApplicationFocus check this mark too.
        duplicate_ = true;
        Destroy(this);
        return;
    }
    DontDestroyOnLoad(&gameObject());
    instance = this;
    isRestarted = false;
    numberOfGame = 0;
    shadowPreference = PrefsX::GetBool(CONSTANTS::SHADOW_PREFERENCE, false);
    SetupQualitySetting();
    UpdateIsiPhoneX();
}

void GameSingleton::Start() {
    if (duplicate_) return;
    Prefs::SetFloat(CONSTANTS::LATEST_VERSION_PLAYED, 1.1f);
}

void GameSingleton::OnApplicationFocus(bool focus) {
    (void)focus;
    if (!duplicate_) instance = this;
}

void GameSingleton::RestartLevel() {
    if (!instance) return;
    ++instance->numberOfGame;
    instance->isRestarted = true;
}

void GameSingleton::UpdateShadowPreference() {
    if (!instance) return;
    instance->shadowPreference = !instance->shadowPreference;
    PrefsX::SetBool(CONSTANTS::SHADOW_PREFERENCE, instance->shadowPreference);
    instance->SetupQualitySetting();
}

void GameSingleton::SetupQualitySetting() {
    QualitySettings::SetQualityLevel(shadowPreference ? CONSTANTS::GOOD_QUALITY : CONSTANTS::FASTEST_QUALITY,
                                     true);
}

void GameSingleton::UpdateIsiPhoneX() {
    const int h = Input::screenHeight();
    // Width over height, strictly below one half: 1125 × 2436 gives 0.46 and sets the flag, 1080 ×
    // 1920 gives 0.56 and does not. A zero height yields false without dividing.
    isIphoneX = h > 0 && static_cast<float>(Input::screenWidth()) / static_cast<float>(h) < 0.5f;
}

void GameSingleton::ReportScoreToLeaderboard(int) {}
void GameSingleton::ShowLeaderboard() {}
void GameSingleton::AndroidGPGInitialise() {}
void GameSingleton::ProcessAuthentication(bool) {}

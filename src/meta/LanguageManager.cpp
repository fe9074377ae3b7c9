/*
 * Switches the game's language from its settings page and keeps the mark on the current language's
 * button right. A button's number becomes a name through LanguageName, the localization service
 * takes that name, and its change notice comes back to ShowCurrent, which moves the mark. The
 * listener lives from OnEnable to OnDisable, and a listener_ of 0 means there is none.
 * RememberChoiceInPrefs gives the service its way to read and write the stored name.
 */
#include "meta/LanguageManager.h"

#include <iterator>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/localization/Localization.h"
#include "platform/store/Prefs.h"

namespace {
constexpr const char* kNames[] = {"English",  "French",     "German",   "Spanish",
                                  "Italian",  "Portuguese", "Indonesian", "Malaysia",
                                  "Japanese", "Korean",     "Chinese (Traditional)", "Chinese (Simplified)"};
}  // namespace

const char* LanguageManager::LanguageName(int language) {
    // The table is indexed by the enum's value, so its order must follow Language: 10 gives
    // "Chinese (Traditional)", while 12 or -1 gives null.
    if (language < 0 || language >= static_cast<int>(std::size(kNames))) return nullptr;
    return kNames[language];
}

void LanguageManager::RememberChoiceInPrefs(Localization& localization) {
    localization.SetStore([] { return Prefs::GetString(kLanguageKey); },
                          [](const std::string& name) {
                              Prefs::SetString(kLanguageKey, name);
                              if (!Prefs::Flush())
                                  Debug::LogWarning("Language " + name + " could not be saved yet; the next save tries again");
                          });
}

void LanguageManager::OnEnable() {
    if (!listener_)
        listener_ = Engine::Current().Module<Localization>().AddLanguageChangedListener([this] { ShowCurrent(); });
    // The language may have changed while the page was off and not listening, so the marks are set
    // afresh.
    ShowCurrent();
}

void LanguageManager::OnDisable() {
    if (listener_) Engine::Current().Module<Localization>().RemoveLanguageChangedListener(listener_);
    listener_ = 0;
}

void LanguageManager::SetDefaultLanguage(int language) {
    SoundManager::PlayTapSFX();
    // A number outside the enum leaves the current language as it is.
    if (const char* name = LanguageName(language)) {
        Engine::Current().Module<Localization>().SetCurrentLanguage(name);
        Debug::Log(std::string("Settings: language ") + name + " stored");
    }
    if (Text* t = title.Get()) t->SetText("LANGUAGE");
}

void LanguageManager::OnPressBackButton() {
    SoundManager::PlayCancelSFX();
    gameObject().SetActive(false);
    EventManager::TriggerEvent(CONSTANTS::EVENT_SETTING_LISTEN_TO_ANDROID_BACK_BUTTON);
}

void LanguageManager::ShowCurrent() {
    const std::string& current = Engine::Current().Module<Localization>().CurrentLanguage();
    for (const auto& [name, mark] : currentMarks)
        if (GameObject* m = mark.Get()) m->SetActive(name == current);
}

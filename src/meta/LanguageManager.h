#pragma once
// The language sub-page of the settings page. Its buttons pass a Language value; the choice
// goes to the localization service, which tells every localized label to refresh and
// remembers it in the save (RememberChoiceInPrefs wires that at start-up).
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/Text.h"

class Localization;

enum class Language {
    English = 0,
    French = 1,
    German = 2,
    Spanish = 3,
    Italian = 4,
    Portuguese = 5,
    Indonesian = 6,
    Malaysia = 7,
    Japanese = 8,
    Korean = 9,
    ChineseTraditional = 10,
    ChineseSimplified = 11,
};

class LanguageManager : public Component {
public:
    Handle<Text> title;
    // The mark on each language's button that shows it is the current one (scene data).
    std::vector<std::pair<std::string, Handle<GameObject>>> currentMarks;

    void OnEnable() override;
    void OnDisable() override;

    void SetDefaultLanguage(int language);
    void OnPressBackButton();

    // The localization service's name of a Language value ("Chinese (Traditional)" for 10),
    // or null for a value outside the enum.
    static const char* LanguageName(int language);
    // The chosen language is kept in the preferences store and flushed when it changes.
    static void RememberChoiceInPrefs(Localization& localization);
    static constexpr const char* kLanguageKey = "Language";

private:
    void ShowCurrent();
    int listener_ = 0;
};

#pragma once
// The localization service: the languages the game offers, the current one, term look-up
// and a language-changed callback. Terms are the game's English texts ("GAME OVER",
// "New Mission in {0}"); a language's table maps a term to its translation, and a term the
// current table lacks reads as itself, so an untranslated text still shows in English.
//
// content/locale/languages.json lists every language (its display name, the one the
// settings page sets, and a code such as "zh-CN"); content/locale/<code>.json holds its
// table, which may be missing for a language not translated yet. Where the choice is kept
// is the caller's business: SetStore hands in a getter and a setter (the game passes its
// preferences store), so this service depends on no store.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/EngineModule.h"

class ContentNode;

struct LanguageInfo {
    std::string name;  // "Chinese (Simplified)"
    std::string code;  // "zh-CN"
};

class Localization : public EngineModule {
public:
    explicit Localization(Engine& engine);

    // Reads languages.json and every table there is; raises ContentError on bad content.
    void LoadFromContent();
    // The same from documents already read (tests): the language list, then tables.
    void LoadLanguages(const ContentNode& root);
    void LoadTable(const std::string& code, const ContentNode& root);
    // Adds (or replaces) one language in code.
    void AddLanguage(const LanguageInfo& info, std::map<std::string, std::string> terms = {});

    const std::vector<LanguageInfo>& languages() const { return languages_; }
    bool HasLanguage(const std::string& nameOrCode) const { return Find(nameOrCode) >= 0; }
    // How the language calls itself ("简体中文"; languages.json's "native", else the name).
    const std::string& NativeName(const std::string& nameOrCode) const;
    // True when the language has a term table with at least one term (it is translated).
    bool HasTable(const std::string& nameOrCode) const;

    // Display name and code of the current language (empty before any language exists).
    const std::string& CurrentLanguage() const;
    const std::string& CurrentLanguageCode() const;
    // Switches by display name or code. An unknown language changes nothing (warning logged,
    // false). A real change is stored through the setter and then reported to listeners.
    bool SetCurrentLanguage(const std::string& nameOrCode);

    // The current language's text for `term`; the term itself when it has none.
    std::string Translate(const std::string& term) const;
    // The same without a copy: the table's string, or `term` itself when it has none. Valid
    // until the tables or the language change (or `term` goes).
    const std::string& TranslationOf(const std::string& term) const;
    bool HasTranslation(const std::string& term) const;
    // Shorthand for Engine::Current().Module<Localization>().Translate(term).
    static std::string Term(const std::string& term);

    // Where the chosen language is remembered. The stored value (a name or code) is applied
    // at once when it names a known language; later changes are written through `save`.
    void SetStore(std::function<std::string()> load, std::function<void(const std::string&)> save);

    // Called after every change of language. Listeners may add or remove listeners while
    // being called; a listener removed during a call is not called afterwards.
    int AddLanguageChangedListener(std::function<void()> listener);
    void RemoveLanguageChangedListener(int id);
    size_t listenerCount() const { return listeners_.size(); }

    // Codes are used in file names, so only letters, digits and '-' are accepted.
    static bool IsValidCode(const std::string& code);

private:
    int Find(const std::string& nameOrCode) const;

    std::vector<LanguageInfo> languages_;
    std::vector<std::map<std::string, std::string>> tables_;  // by language index
    std::vector<std::string> nativeNames_;                    // by language index; empty: the name
    int current_ = -1;
    bool chosen_ = false;  // set by SetCurrentLanguage; then the file's default no longer applies
    std::function<void(const std::string&)> save_;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
};

/*
 * Keeps the offered languages in three vectors sharing one index (name and code, term table,
 * native name), with current_ as the index in use. Loading fills the list first and then each
 * language's table, since a table can only be attached to a language already listed. Look-ups go
 * to the current table and fall back to the term itself. Changing the language moves current_,
 * writes the name through the store's setter, then calls the listeners. The store has to be
 * attached after the languages exist, or its saved value matches none of them.
 */
#include "platform/localization/Localization.h"

#include <filesystem>

#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
// The getters return references, so their empty result needs an object that outlives the call.
const std::string kEmpty;
}

Localization::Localization(Engine& engine) : EngineModule(engine) {}

// The code becomes part of a path, so '.', '/' and '\' are refused along with everything else
// outside the set: "zh-CN" passes, "zh_CN" and "../en" do not.
bool Localization::IsValidCode(const std::string& code) {
    if (code.empty() || code.size() > 16 || code.front() == '-') return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

void Localization::LoadFromContent() {
    namespace fs = std::filesystem;
    // Damaged content never stops the game: a bad language list leaves English alone, a bad
    // table leaves its language showing the terms themselves (the terms are the English texts).
    try {
        ContentFile list = ContentFile::Load("locale/languages.json");
        LoadLanguages(list.Root());
    } catch (const ContentError& e) {
        Debug::LogWarning(std::string(e.what()) + "; only English is offered");
        // LoadLanguages adds entries as it reads them, so a failure at the third would leave two
        // behind. All three vectors are cleared together to keep their indices matched, and
        // current_ returns to -1 so that AddLanguage makes English current.
        languages_.clear();
        tables_.clear();
        nativeNames_.clear();
        current_ = -1;
        AddLanguage(LanguageInfo{"English", "en"});
    }
    for (const LanguageInfo& lang : std::vector<LanguageInfo>(languages_)) {
        if (!IsValidCode(lang.code)) continue;  // added in code with a code unfit for a file name
        const std::string relative = "locale/" + lang.code + ".json";
        // With an error code, exists reports a file system error as false instead of throwing, so
        // such a language is treated as having no table.
        std::error_code ec;
        if (!fs::exists(fs::path(Application::contentPath()) / relative, ec)) {
            Debug::LogDebug("Localization: no table for " + lang.name + "; its texts show as their terms");
            continue;
        }
        try {
            ContentFile table = ContentFile::Load(relative);
            LoadTable(lang.code, table.Root());
        } catch (const ContentError& e) {
            Debug::LogWarning(std::string(e.what()) + "; " + lang.name + " shows the English terms");
        }
    }
}

void Localization::LoadLanguages(const ContentNode& root) {
    const ContentNode list = root["languages"];
    if (list.size() == 0) list.Fail("expected at least one language");
    for (size_t i = 0; i < list.size(); ++i) {
        const ContentNode entry = list[i];
        LanguageInfo info{entry["name"].String(), entry["code"].String()};
        if (info.name.empty()) entry["name"].Fail("expected a name");
        if (!IsValidCode(info.code))
            entry["code"].Fail("expected a code of letters, digits and '-' (like \"zh-CN\")");
        // Compares with every language present, including ones added in code before the list was
        // read.
        for (const LanguageInfo& other : languages_)
            if (other.name == info.name || other.code == info.code)
                entry.Fail("language \"" + info.name + "\" (" + info.code + ") is listed twice");
        AddLanguage(info);
        nativeNames_[static_cast<size_t>(Find(info.code))] = entry.String("native", "");
    }
    if (root.Has("default")) {
        const ContentNode def = root["default"];
        const std::string name = def.String();
        if (Find(name) < 0) def.Fail("\"" + name + "\" is not one of the listed languages");
        // Set directly, so a default is neither saved nor reported to listeners. Without a
        // "default" field the first language added stays current.
        if (!chosen_) current_ = Find(name);
    }
    root.RefuseUnreadFields();
}

void Localization::LoadTable(const std::string& code, const ContentNode& root) {
    const int index = Find(code);
    if (index < 0) root.Fail("no language with the code \"" + code + "\" in languages.json");
    const ContentNode terms = root["terms"];
    // Filled locally and moved in only after the whole document has been accepted, so a bad file
    // leaves the previous table untouched.
    std::map<std::string, std::string> table;
    for (const std::string& term : terms.Keys()) table[term] = terms[term].String();
    root.RefuseUnreadFields();
    tables_[static_cast<size_t>(index)] = std::move(table);
}

void Localization::AddLanguage(const LanguageInfo& info, std::map<std::string, std::string> terms) {
    int index = -1;
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].name == info.name || languages_[i].code == info.code) index = static_cast<int>(i);
    if (index < 0) {
        languages_.push_back(info);
        tables_.push_back(std::move(terms));
        nativeNames_.emplace_back();
    } else {
        // Replacing keeps the index, so current_ and the native name stay attached. The old terms
        // are dropped even when none are passed.
        languages_[static_cast<size_t>(index)] = info;
        tables_[static_cast<size_t>(index)] = std::move(terms);
    }
    if (current_ < 0) current_ = 0;
}

const std::string& Localization::NativeName(const std::string& nameOrCode) const {
    const int index = Find(nameOrCode);
    if (index < 0) return kEmpty;
    const std::string& native = nativeNames_[static_cast<size_t>(index)];
    return native.empty() ? languages_[static_cast<size_t>(index)].name : native;
}

bool Localization::HasTable(const std::string& nameOrCode) const {
    const int index = Find(nameOrCode);
    return index >= 0 && !tables_[static_cast<size_t>(index)].empty();
}

// Exact, case-sensitive match on either field; the first hit wins. The result indexes all three
// vectors, and callers must check for -1 before using it.
int Localization::Find(const std::string& nameOrCode) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].name == nameOrCode || languages_[i].code == nameOrCode) return static_cast<int>(i);
    return -1;
}

const std::string& Localization::CurrentLanguage() const {
    return current_ >= 0 ? languages_[static_cast<size_t>(current_)].name : kEmpty;
}

const std::string& Localization::CurrentLanguageCode() const {
    return current_ >= 0 ? languages_[static_cast<size_t>(current_)].code : kEmpty;
}

bool Localization::SetCurrentLanguage(const std::string& nameOrCode) {
    const int index = Find(nameOrCode);
    if (index < 0) {
        Debug::LogWarning("Localization: unknown language \"" + nameOrCode + "\"");
        return false;
    }
    // Set before the equality test: picking the language already in use still counts as a choice,
    // and a default loaded later will not override it.
    chosen_ = true;
    if (index == current_) return true;
    // Moved before saving and notifying, so both see the new language. The display name is what
    // gets stored, even if a code was passed in.
    current_ = index;
    if (save_) save_(CurrentLanguage());
    // A snapshot of the ids: listeners may come and go while being told.
    std::vector<int> ids;
    for (const auto& [id, fn] : listeners_) ids.push_back(id);
    for (int id : ids) {
        auto it = listeners_.find(id);
        // Removed by an earlier listener in this round. One added during the round is not in the
        // snapshot and first hears of the next change.
        if (it == listeners_.end()) continue;
        std::function<void()> fn = it->second;  // a copy: the listener may remove itself
        fn();
    }
    return true;
}

std::string Localization::Translate(const std::string& term) const {
    return TranslationOf(term);
}

const std::string& Localization::TranslationOf(const std::string& term) const {
    if (current_ >= 0) {
        const auto& table = tables_[static_cast<size_t>(current_)];
        auto it = table.find(term);
        // An empty translation counts as missing, so a blank table entry shows the term rather
        // than nothing.
        if (it != table.end() && !it->second.empty()) return it->second;
    }
    return term;
}

// Uses the same test as TranslationOf. Comparing its result with the term would not do, as a
// translation may be identical to its term.
bool Localization::HasTranslation(const std::string& term) const {
    if (current_ < 0) return false;
    const auto& table = tables_[static_cast<size_t>(current_)];
    auto it = table.find(term);
    return it != table.end() && !it->second.empty();
}

std::string Localization::Term(const std::string& term) {
    return Engine::Current().Module<Localization>().Translate(term);
}

void Localization::SetStore(std::function<std::string()> load, std::function<void(const std::string&)> save) {
    save_ = nullptr;  // applying the stored value must not write it back
    if (load) {
        const std::string stored = load();
        if (!stored.empty()) {
            // Checked here first so that an unknown stored value gets its own warning and leaves
            // chosen_ unset. A known one goes through the normal switch, so listeners already
            // registered are told if it changes the language.
            if (Find(stored) >= 0)
                SetCurrentLanguage(stored);
            else
                Debug::LogWarning("Localization: stored language \"" + stored +
                                  "\" is not offered; keeping " + CurrentLanguage());
        }
    }
    save_ = std::move(save);
}

int Localization::AddLanguageChangedListener(std::function<void()> listener) {
    // Ids count upwards and the map is ordered by id, so listeners are called in the order they
    // were added.
    const int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void Localization::RemoveLanguageChangedListener(int id) {
    listeners_.erase(id);
}

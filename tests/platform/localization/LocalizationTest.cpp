/*
 * Checks how terms are translated, how the current language is switched and remembered, and how
 * bad content is reported. The fixture feeds a language list and then two tables as JSON text into
 * the engine's Localization module; a lookup goes to the current language's table and falls back
 * to the term. Tables are keyed by language code, while a language can be picked by display name
 * or code. The content tests build their own engines, and the last one reads the real locale
 * files.
 */
#include <gtest/gtest.h>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/localization/Localization.h"

namespace {

// The path prefix matters: the error cases below expect it at the front of their messages.
ContentFile Json(const std::string& name, const std::string& text) {
    return ContentFile::FromText("content/locale/" + name, text);
}

// GoogleTest builds a new fixture for each test, so a test starts with a new engine, in English
// and without listeners.
class Locale : public ::testing::Test {
protected:
    Engine engine;
    // Must stay below engine, since members are initialised in order of declaration.
    Localization& loc = engine.Module<Localization>();
    void SetUp() override {
        // The J delimiter is needed because "Chinese (Simplified)" contains a parenthesis followed
        // by a quote, which would end a plain raw string.
        loc.LoadLanguages(Json("languages.json", R"J({"default": "English", "languages": [
            {"name": "English", "code": "en"}, {"name": "German", "code": "de"},
            {"name": "Spanish", "code": "es"}, {"name": "Chinese (Simplified)", "code": "zh-CN"}]})J")
                              .Root());
        // LEVEL is left empty on purpose, and Spanish gets no table at all, so both kinds of
        // fallback can be tested.
        loc.LoadTable(
            "de",
            Json("de.json", R"({"terms": {"GAME OVER": "SPIEL VORBEI", "LEVEL": "", "Car": "Fahrzeug"}})")
                .Root());
        loc.LoadTable("zh-CN", Json("zh-CN.json", R"({"terms": {"GAME OVER": "游戏结束"}})").Root());
    }
};

TEST_F(Locale, LookUpFallsBackToTheTermItself) {
    struct Case {
        const char* language;
        const char* term;
        const char* shown;
    } cases[] = {
        {"English", "GAME OVER", "GAME OVER"},  // no English table: terms are the English texts
        {"German", "GAME OVER", "SPIEL VORBEI"},
        {"German", "Car", "Fahrzeug"},
        {"German", "LEVEL", "LEVEL"},                            // an empty translation counts as none
        {"German", "New Mission in {0}", "New Mission in {0}"},  // not in the table
        {"Spanish", "GAME OVER", "GAME OVER"},                   // offered, but not translated yet
        {"Chinese (Simplified)", "GAME OVER", "游戏结束"},
        {"zh-CN", "Car", "Car"},
        {"de", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " / " + c.term);
        ASSERT_TRUE(loc.SetCurrentLanguage(c.language));
        EXPECT_EQ(loc.Translate(c.term), c.shown);
        // The static shortcut has to give the same text as the module itself.
        EXPECT_EQ(Localization::Term(c.term), c.shown);
        // A term counts as translated when the shown text differs from it, so don't add a case
        // whose translation equals its term. The std::string makes this a comparison of text and
        // not of two addresses.
        EXPECT_EQ(loc.HasTranslation(c.term), std::string(c.term) != c.shown);
    }
}

TEST_F(Locale, SwitchingByNameOrCodeTellsListenersOncePerChange) {
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    int calls = 0;
    std::string seen;
    const int id = loc.AddLanguageChangedListener([&] {
        ++calls;
        // Reads the code from inside the callback, which proves that the switch is complete before
        // listeners hear of it.
        seen = loc.CurrentLanguageCode();
    });
    EXPECT_TRUE(loc.SetCurrentLanguage("Chinese (Simplified)"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "zh-CN");
    EXPECT_TRUE(loc.SetCurrentLanguage("zh-CN"));  // same language: nothing to refresh
    EXPECT_EQ(calls, 1);
    {
        LogCapture log;
        // A refused switch returns false, logs the name, keeps the current language and calls no
        // listener.
        EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
        EXPECT_TRUE(log.Contains("unknown language \"Klingon\""));
    }
    EXPECT_EQ(loc.CurrentLanguage(), "Chinese (Simplified)");
    EXPECT_EQ(calls, 1);
    loc.RemoveLanguageChangedListener(id);
    // This is a real change, from Chinese to German, so the unchanged count shows that the
    // listener is gone.
    loc.SetCurrentLanguage("de");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loc.listenerCount(), 0u);
}

// Changes to the listener list during a round: a removed listener is not called any more, and an
// added one waits for the next change.
TEST_F(Locale, ListenersMayUnsubscribeWhileBeingCalled) {
    std::vector<std::string> order;
    // Declared before the first lambda, which captures it by reference and reads the id that is
    // filled in further down.
    int second = 0;
    int first = loc.AddLanguageChangedListener([&] {
        order.push_back("first");
        loc.RemoveLanguageChangedListener(first);   // itself
        loc.RemoveLanguageChangedListener(second);  // and one not yet called
        loc.AddLanguageChangedListener([&] { order.push_back("late"); });
    });
    second = loc.AddLanguageChangedListener([&] { order.push_back("second"); });
    loc.SetCurrentLanguage("German");
    // Neither "second", removed before its turn, nor "late", added during the round, was called.
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    loc.SetCurrentLanguage("English");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "late"}));
}

TEST_F(Locale, TheChoiceIsRememberedThroughTheCallersStore) {
    std::string stored = "German";
    std::vector<std::string> writes;
    // The reader is used at once: the stored German becomes current inside SetStore, without a
    // separate switch.
    loc.SetStore([&] { return stored; }, [&](const std::string& v) { writes.push_back(v); });
    EXPECT_EQ(loc.CurrentLanguage(), "German");
    EXPECT_TRUE(writes.empty());  // applying the stored value writes nothing back
    loc.SetCurrentLanguage("es");
    EXPECT_EQ(writes, std::vector<std::string>{"Spanish"});  // stored as the display name

    // A value this build does not offer (an older or newer save) keeps the current language.
    Engine other;
    Localization& fresh = other.Module<Localization>();
    // English becomes current here without a language list being loaded.
    fresh.AddLanguage({"English", "en"});
    LogCapture log;
    fresh.SetStore([] { return std::string("Klingon"); }, [&](const std::string& v) { writes.push_back(v); });
    EXPECT_EQ(fresh.CurrentLanguage(), "English");
    EXPECT_TRUE(log.Contains("stored language \"Klingon\" is not offered"));
    // Still the one write from above: the unknown stored value is not overwritten with English.
    EXPECT_EQ(writes.size(), 1u);
}

// The messages are matched as fragments; some include the file path to pin that down too.
TEST(LocaleContent, BadFilesAreReportedWithFileAndField) {
    struct Case {
        const char* languages;
        const char* table;  // loaded as de.json when given
        const char* message;
    } cases[] = {
        {R"({"languages": [{"code": "en"}]})", nullptr,
         "content/locale/languages.json: languages[0].name: missing"},
        {R"({"languages": [{"name": "English", "code": 1}]})", nullptr,
         "languages[0].code: expected a string"},
        {R"({"languages": [{"name": "Evil", "code": "../../etc"}]})", nullptr,
         "languages[0].code: expected a code of letters, digits and '-'"},
        {R"({"languages": [{"name": "English", "code": "en"}, {"name": "English", "code": "en-GB"}]})",
         nullptr, R"J(languages[1]: language "English" (en-GB) is listed twice)J"},
        {R"({"languages": []})", nullptr, "languages: expected at least one language"},
        {R"({"default": "German", "languages": [{"name": "English", "code": "en"}]})", nullptr,
         "default: \"German\" is not one of the listed languages"},
        {R"({"languages": [{"name": "German", "code": "de"}]})", R"({"terms": {"GAME OVER": 3}})",
         "content/locale/de.json: terms.GAME OVER: expected a string"},
        {R"({"languages": [{"name": "German", "code": "de"}]})", R"({"words": {}})",
         "content/locale/de.json: terms: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new engine per case, so languages accepted in one case can't cause or hide an error in
        // the next.
        Engine engine;
        Localization& loc = engine.Module<Localization>();
        try {
            loc.LoadLanguages(Json("languages.json", c.languages).Root());
            // Cases with a table have a valid language list, so their error has to come from this
            // call.
            if (c.table) loc.LoadTable("de", Json("de.json", c.table).Root());
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The shipped tables: every language the settings page can pick is offered, the translated
// ones cover every English term, and no table carries a term English does not have.
TEST(LocaleContent, ShippedTablesLoad) {
    Engine engine;
    Localization& loc = engine.Module<Localization>();
    loc.LoadFromContent();
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    for (const char* name :
         {"English", "French", "German", "Spanish", "Italian", "Portuguese", "Indonesian", "Malaysia",
          "Japanese", "Korean", "Chinese (Traditional)", "Chinese (Simplified)"})
        EXPECT_TRUE(loc.HasLanguage(name)) << name;
    ContentFile en = ContentFile::Load("locale/en.json");
    const std::vector<std::string> terms = en.Root()["terms"].Keys();
    // Guards the loops below, which would pass without checking anything if the list of terms were
    // empty.
    ASSERT_GT(terms.size(), 50u);
    // English is left out because its terms are already the texts; Japanese and Korean are offered
    // above but not checked for a table.
    for (const char* code : {"fr", "de", "es", "it", "pt", "id", "ms", "zh-TW", "zh-CN"}) {
        SCOPED_TRACE(code);
        ContentFile table = ContentFile::Load(std::string("locale/") + code + ".json");
        // Comparing the whole key lists catches missing and surplus terms alike.
        EXPECT_EQ(table.Root()["terms"].Keys(), terms);
        ASSERT_TRUE(loc.SetCurrentLanguage(code));
        // Goes further than the key comparison: a key with an empty text would pass there but
        // counts as untranslated here.
        for (const std::string& t : terms) EXPECT_TRUE(loc.HasTranslation(t)) << t;
    }
    loc.SetCurrentLanguage("Chinese (Traditional)");
    EXPECT_EQ(loc.CurrentLanguageCode(), "zh-TW");
    EXPECT_EQ(loc.Translate("GAME OVER"), "遊戲結束");
    loc.SetCurrentLanguage("Malaysia");
    EXPECT_EQ(loc.CurrentLanguageCode(), "ms");
    EXPECT_EQ(loc.Translate("GAME OVER"), "PERMAINAN TAMAT");
    loc.SetCurrentLanguage("Japanese");  // offered, no table yet: the terms show
    EXPECT_EQ(loc.Translate("GAME OVER"), "GAME OVER");
}

}  // namespace

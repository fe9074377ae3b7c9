// The settings page on the real scene, pressed as a player presses it: the switches show and
// store what they set, the slider steers at once, the language and credits sub-pages, the
// version label, and the choices coming back after a relaunch.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "meta/CreditManager.h"
#include "meta/LanguageManager.h"
#include "meta/SettingManager.h"
#include "platform/Application.h"
#include "platform/localization/Localization.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "support/World.h"
#include "ui/CanvasManager.h"
#include "ui/MasterMenuManager.h"

namespace {

struct SettingsWorld : World {
    SettingsWorld() { Step(3.8f); }  // the splash is over: the menu shows

    // Looked up on each call, so it also finds the new page after a relaunch. It uses EXPECT
    // because the stopping ASSERT macros work only in functions that return nothing.
    SettingManager& page() {
        auto* p = dynamic_cast<SettingManager*>(gm().masterMenuManagerInstance->Get_UI_Setting());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Through the main menu's settings tab, as a player opens it.
    SettingManager& Open() {
        Transform* tab = gm().canvasInstance->transform().Find("MainMenuSlot/MainMenu/Tabs/SettingButton");
        EXPECT_NE(tab, nullptr);
        // The press goes through the tab's place on the screen instead of calling the page
        // directly, so a covered or misplaced tab fails here too.
        TapOn(tab->gameObject());
        Step(0.3f);
        EXPECT_TRUE(page().gameObject().activeInHierarchy());
        return page();
    }
    // Presses the middle of the object as it lies on the screen, then runs a tenth of a second so
    // that the page can react. The object must be visible together with its parents. A failed
    // check leaves only this helper, and the test itself goes on.
    void TapOn(GameObject& g) {
        ASSERT_TRUE(g.activeInHierarchy()) << g.name();
        Tap(g.GetComponent<RectTransform>()->ScreenRect().center());
        Step(0.1f);
    }
    // The path starts at the settings page, not at the scene root, and a missing step in it is
    // reported with the whole path.
    GameObject& Child(const std::string& path) {
        Transform* t = page().transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    // The value on disk, not the one in memory: what a killed program would leave behind.
    std::string Saved(const std::string& key) {
        // A second, read-only connection next to the game's own, so it sees only what has been
        // committed. A missing file and a missing row both give "(missing)".
        sqlite3* db = nullptr;
        std::string value = "(missing)";
        if (sqlite3_open_v2((saveDir() + "/treadfire.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The text belongs to the statement and is gone once that is finalized, so it is
            // copied into the string first.
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        // Reached after a failed open as well: SQLite usually hands out a connection even then,
        // and closing a null one does nothing.
        sqlite3_close(db);
        return value;
    }
};

// Looks at the object's own switch and not at its parents. An empty handle counts as not active.
bool Active(const Handle<GameObject>& o) {
    return o && o->activeSelf();
}
// The same question for a handle to a component, answered by the object it sits on. For a handle
// to a GameObject the plain function above is the better match, so the two do not clash.
template <class T>
bool Active(const Handle<T>& c) {
    return c && c->gameObject().activeSelf();
}

TEST(SettingsPage, AFreshInstallShowsMusicAndEffectsOnShadowsOffAndTheSliderAtPointEight) {
    SettingsWorld w;
    SettingManager& p = w.Open();
    EXPECT_TRUE(Active(p.musicOnButton));
    EXPECT_FALSE(Active(p.musicOffButton));
    EXPECT_TRUE(Active(p.sfxOnButton));
    EXPECT_FALSE(Active(p.sfxOffButton));
    EXPECT_TRUE(Active(p.shadowIsOffText));
    EXPECT_TRUE(Active(p.m_Bg_Shadow_Off));
    EXPECT_FALSE(Active(p.shadowIsOnText));
    EXPECT_FALSE(Active(p.m_Bg_Shadow_On));
    EXPECT_FLOAT_EQ(p.sensitivitySlider->value(), 0.8f);
    EXPECT_EQ(p.sensitivityValueText->GetText(), "0.8");
    // Only showing the page writes nothing.
    EXPECT_EQ(w.Saved("JoystickSensitivity"), "(missing)");
}

TEST(SettingsPage, MusicPressedTwiceReturnsToOnAndEachChangeIsOnDiskAtOnce) {
    SettingsWorld w;
    SettingManager& p = w.Open();
    // Music has two buttons and shows the one for its present state. Pressing the "on" button
    // therefore turns music off and puts the "off" button in its place, which is the one to press
    // next.
    w.TapOn(*p.musicOnButton);
    EXPECT_FALSE(SoundManager::IsMusicOn());
    EXPECT_FLOAT_EQ(SoundManager::instance->musicAudio->volume, 0.0f);
    EXPECT_FALSE(Active(p.musicOnButton));
    EXPECT_TRUE(Active(p.musicOffButton));
    EXPECT_EQ(w.Saved("MusicOnPref"), "0");
    w.TapOn(*p.musicOffButton);
    EXPECT_TRUE(SoundManager::IsMusicOn());
    EXPECT_TRUE(Active(p.musicOnButton));
    EXPECT_EQ(w.Saved("MusicOnPref"), "1");
    // Effects the same way, on their own key; music stays as it is.
    w.TapOn(*p.sfxOnButton);
    EXPECT_FALSE(SoundManager::IsSFXOn());
    EXPECT_TRUE(SoundManager::IsMusicOn());
    EXPECT_EQ(w.Saved("SfxOnPref"), "0");
}

TEST(SettingsPage, ShadowsSwitchFlipsTheQualityLevelAndItsLook) {
    SettingsWorld w;
    SettingManager& p = w.Open();
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    // Shadows have a single button for both directions, unlike music and effects, so the same
    // object is pressed again further down to switch them back.
    w.TapOn(w.Child("Shadows/ShadowButton"));
    EXPECT_TRUE(GameSingleton::ShadowPreference());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), CONSTANTS::GOOD_QUALITY);
    // Only asks that shadows are drawn at all. Which kind the better quality level uses is free to
    // change.
    EXPECT_NE(QualitySettings::shadows(), ShadowQuality::Disable);
    EXPECT_TRUE(Active(p.shadowIsOnText));
    EXPECT_TRUE(Active(p.m_Bg_Shadow_On));
    EXPECT_FALSE(Active(p.shadowIsOffText));
    EXPECT_EQ(w.Saved("ShadowPreference"), "1");
    w.TapOn(w.Child("Shadows/ShadowButton"));
    EXPECT_FALSE(GameSingleton::ShadowPreference());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), CONSTANTS::FASTEST_QUALITY);
    EXPECT_EQ(w.Saved("ShadowPreference"), "0");
}

TEST(SettingsPage, TheSliderReachesTheSteeringAtOnce) {
    SettingsWorld w;
    SettingManager& p = w.Open();
    PlayerController* player = GameManager::Player();
    ASSERT_NE(player, nullptr);
    // The stick's range is 100 divided by the sensitivity: the default 0.8 gives 125. A higher
    // sensitivity means a shorter way to full steering.
    EXPECT_FLOAT_EQ(player->movementRange, 125.0f);
    // A press three quarters along the bar: 0.4 + 0.75 x (2.0 - 0.4) = 1.6.
    const UiRect bar = p.sensitivitySlider->GetComponent<RectTransform>()->ScreenRect();
    w.Tap(Vec2(bar.xMin + 0.75f * bar.width, bar.center().y));
    w.Step(0.1f);
    EXPECT_NEAR(p.sensitivitySlider->value(), 1.6f, 1e-3f);
    // 100 / 1.6 = 62.5, read from the player that existed before the press, so the slider has to
    // reach it without waiting for a new run.
    EXPECT_NEAR(player->movementRange, 100.0f / 1.6f, 0.01f);  // before any new run
    EXPECT_EQ(p.sensitivityValueText->GetText(), "1.6");
    // The number is stored as text. Were the row absent, "(missing)" would make stof throw, and
    // the test would fail there.
    EXPECT_NEAR(std::stof(w.Saved("JoystickSensitivity")), 1.6f, 1e-3f);
    // The next run keeps it.
    GameManager::StartGame();
    w.Step(0.5f);
    // The player is fetched again, since starting a run may set its range anew. The value must
    // still be 62.5 and not the default 125.
    EXPECT_NEAR(GameManager::Player()->movementRange, 62.5f, 0.01f);
}

TEST(SettingsPage, LanguageValuesSetTheServiceNamesAndOthersChangeNothing) {
    SettingsWorld w;
    SettingManager& p = w.Open();
    w.TapOn(w.Child("LanguageButton"));
    ASSERT_TRUE(Active(p.languagePage));
    auto* manager = p.languagePage->GetComponent<LanguageManager>();
    Localization& loc = w.engine().Module<Localization>();
    const struct {
        int value;
        const char* expected;
    } cases[] = {{10, "Chinese (Traditional)"}, {7, "Malaysia"}, {11, "Chinese (Simplified)"}, {2, "German"},
                 {12, "German"},  {-1, "German"}, {0, "English"}};
    // The order matters: 12 and -1 are no known values and must leave the German chosen just
    // before them. English comes last, so the button press below starts from a different language.
    for (const auto& c : cases) {
        manager->SetDefaultLanguage(c.value);
        EXPECT_EQ(loc.CurrentLanguage(), c.expected) << c.value;
        EXPECT_EQ(manager->title->GetText(), "LANGUAGE");
    }
    // One button per translated language, pressed like a player: the page's own labels follow.
    w.TapOn(w.Child("LanguagePage/Language10"));
    EXPECT_EQ(loc.CurrentLanguage(), "Chinese (Traditional)");
    EXPECT_EQ(w.Child("Title").GetComponent<Text>()->GetText(), "設定");
    // The mark for the current language has to move: it is on the pressed button and off the
    // English one that was current before.
    EXPECT_TRUE(w.Child("LanguagePage/Language10/Front/Current").activeSelf());
    EXPECT_FALSE(w.Child("LanguagePage/Language0/Front/Current").activeSelf());
    int buttons = 0;  // the ten languages with a term table; Japanese and Korean have none yet
    // Adds one for each child whose name begins with "Language". The numbers in the names may have
    // gaps, and the title and back button are not counted.
    for (int i = 0; i < w.Child("LanguagePage").transform().childCount(); ++i)
        buttons += w.Child("LanguagePage").transform().GetChild(i)->gameObject().name().rfind("Language", 0) == 0;
    EXPECT_EQ(buttons, 10);
    EXPECT_EQ(w.Saved(LanguageManager::kLanguageKey), "Chinese (Traditional)");
    w.TapOn(w.Child("LanguagePage/BackButton"));
    EXPECT_FALSE(Active(p.languagePage));
}

TEST(SettingsPage, ChoicesComeBackAfterARelaunch) {
    SettingsWorld w;
    SettingManager& p = w.Open();
    w.TapOn(*p.sfxOnButton);
    w.TapOn(w.Child("Shadows/ShadowButton"));
    // Set from code and not by a press, so the value is exactly 1.2 and can be compared closely
    // after the relaunch.
    p.sensitivitySlider->SetValue(1.2f);
    w.TapOn(w.Child("LanguageButton"));
    w.TapOn(w.Child("LanguagePage/Language2"));
    // From here on the old page reference is dead. The checks that follow come before the page is
    // opened again, so the choices must be restored by the launch itself and not by showing the
    // page.
    w.Relaunch();
    w.Step(1.5f);
    EXPECT_FALSE(SoundManager::IsSFXOn());
    EXPECT_TRUE(SoundManager::IsMusicOn());
    EXPECT_TRUE(GameSingleton::ShadowPreference());
    EXPECT_EQ(w.engine().Module<Localization>().CurrentLanguage(), "German");
    SettingManager& again = w.Open();
    EXPECT_NEAR(again.sensitivitySlider->value(), 1.2f, 1e-6f);
    EXPECT_FALSE(Active(again.sfxOnButton));
    EXPECT_TRUE(Active(again.shadowIsOnText));
    EXPECT_EQ(w.Child("Title").GetComponent<Text>()->GetText(), "EINSTELLUNGEN");
}

TEST(SettingsPage, VersionLabelFollowsTheLanguageAfterThePageWasClosed) {
    SettingsWorld w;
    w.Open();
    // This pointer is used again after the page was closed and reopened, which works because
    // closing only hides the page.
    Text* version = w.Child("Version").GetComponent<Text>();
    EXPECT_EQ(version->GetText(), "Car v" + Application::version());
    w.TapOn(w.Child("CloseButton"));
    EXPECT_FALSE(w.page().gameObject().activeSelf());
    // Closing the settings hides the menu that holds the page as well, not just the page.
    EXPECT_FALSE(w.gm().masterMenuManagerInstance->gameObject().activeSelf());
    // Changed while the page is hidden, so the label has to catch up when it is opened. The later
    // change to French happens with the page open and must show at once, with no frame run in
    // between.
    w.engine().Module<Localization>().SetCurrentLanguage("German");
    w.Open();
    EXPECT_EQ(version->GetText(), "Fahrzeug v" + Application::version());
    w.engine().Module<Localization>().SetCurrentLanguage("French");
    EXPECT_EQ(version->GetText(), Localization::Term("Car") + " v" + Application::version());
}

TEST(SettingsPage, CreditsLinkButtonsOpenTheirPagesAndBackCloses) {
    SettingsWorld w;
    SettingManager& p = w.Open();
    std::vector<std::string> opened;
    // Takes the place of the system's browser and notes each address. It holds a reference to the
    // local list, so it is removed again as soon as the four links have been pressed.
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    w.TapOn(w.Child("CreditButton"));
    ASSERT_TRUE(Active(p.creditPage));
    for (int i = 0; i < 4; ++i) w.TapOn(w.Child("CreditPage/Link" + std::to_string(i)));
    Application::SetUrlOpener(nullptr);
    const auto& links = p.creditPage->GetComponent<CreditManager>()->links;
    // Stops the test on a wrong count, since the loop below reads four entries.
    ASSERT_EQ(opened.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(opened[i], links[i]);
        EXPECT_EQ(opened[i].rfind("https://", 0), 0u);
    }
    // The page lists what the game ships with and under which licence.
    bool listsNoto = false;
    // Looks at the direct children only and keeps an earlier hit, so the line may stand anywhere
    // on the page.
    for (int i = 0; i < p.creditPage->transform().childCount(); ++i)
        if (Text* t = p.creditPage->transform().GetChild(i)->gameObject().GetComponent<Text>())
            listsNoto = listsNoto || t->GetText().find("Noto Sans CJK") != std::string::npos;
    EXPECT_TRUE(listsNoto);
    // The back button closes the credits alone; the settings page underneath stays open.
    w.TapOn(w.Child("CreditPage/BackButton"));
    EXPECT_FALSE(Active(p.creditPage));
    EXPECT_TRUE(p.gameObject().activeSelf());
}

TEST(SettingsPage, TutorialButtonMarksTheTutorialAndRestarts) {
    SettingsWorld w;
    w.Open();
    GameManager* before = &w.gm();
    w.TapOn(w.Child("TutorialButton"));
    // The mark is already set right after the press, before the restart has had its time to run.
    EXPECT_EQ(Prefs::GetInt(CONSTANTS::HAS_COMPLETED_TUTORIAL), 1);
    w.Step(3.0f);
    EXPECT_NE(&w.gm(), before);  // a new scene load
}

}  // namespace

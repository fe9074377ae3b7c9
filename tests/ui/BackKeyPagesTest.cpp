// The back key (Escape, a phone's back) with a page over the menu: it does what the page's
// own back or close button does and never quits the game; only the bare menu quits. Pages
// opened the way a player opens them, then the same in the real program through --press-at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "meta/SettingManager.h"
#include "meta/ShopPageManager.h"
#include "platform/ui/RectTransform.h"
#include "support/RunProgram.h"
#include "support/World.h"
#include "ui/Base_UI.h"
#include "ui/CanvasManager.h"
#include "ui/MasterMenuManager.h"

namespace {

struct InMenu : World {
    InMenu() { Step(3.8f); }  // the splash is over
    void TapTab(const char* name) {
        Transform* tab = gm().canvasInstance->transform().Find(std::string("MainMenuSlot/MainMenu/Tabs/") + name);
        ASSERT_NE(tab, nullptr) << name;
        Tap(tab->gameObject().GetComponent<RectTransform>()->ScreenRect().center());
        Step(0.3f);
    }
    SettingManager& settings() {
        return *dynamic_cast<SettingManager*>(gm().masterMenuManagerInstance->Get_UI_Setting());
    }
};

struct PageCase {
    const char* page;
    std::function<void(InMenu&)> open;
    bool restarts;  // its back button restarts the game (a fresh menu); else it just closes
};

TEST(BackKeyPages, ClosesThePageOnTopAndOnlyTheBareMenuQuits) {
    const PageCase cases[] = {
        {"settings", [](InMenu& w) { w.TapTab("SettingButton"); }, false},
        {"power-ups", [](InMenu& w) { w.TapTab("PowerUpButton"); }, true},
        {"vehicles", [](InMenu& w) { w.TapTab("VehicleButton"); }, true},
        {"shop",
         [](InMenu& w) {
             GameManager::ShowShopPageWithNotEnoughCoinOrBolt(false, false);
             w.Step(0.1f);
         },
         true},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.page);
        InMenu w;
        GameManager* first = &w.gm();
        c.open(w);
        Base_UI* page = Base_UI::TopOpenPage();
        ASSERT_NE(page, nullptr);
        w.PressBack();
        w.Step(0.5f);
        EXPECT_FALSE(w.engine().quitRequested());
        EXPECT_EQ(&w.gm() != first, c.restarts);
        if (!c.restarts) {
            EXPECT_FALSE(page->gameObject().activeInHierarchy());
        }
        w.Step(1.0f);  // a restart's transition is over: the bare menu
        EXPECT_EQ(Base_UI::TopOpenPage(), nullptr);
        EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
        w.PressBack();
        EXPECT_TRUE(w.engine().quitRequested());
    }
}

TEST(BackKeyPages, ASettingsSubPageClosesBeforeThePage) {
    InMenu w;
    w.TapTab("SettingButton");
    SettingManager& settings = w.settings();
    for (Handle<GameObject> SettingManager::*sub : {&SettingManager::languagePage, &SettingManager::creditPage}) {
        if (sub == &SettingManager::languagePage)
            settings.OnPressLanguageButton();
        else
            settings.OnPressCreditButton();
        w.Frames(1);
        ASSERT_TRUE((settings.*sub)->activeInHierarchy());
        w.PressBack();
        EXPECT_FALSE((settings.*sub)->activeInHierarchy());
        EXPECT_TRUE(settings.gameObject().activeInHierarchy());
    }
    w.PressBack();
    EXPECT_FALSE(settings.gameObject().activeInHierarchy());
    EXPECT_FALSE(w.engine().quitRequested());
}

// The real program: settings opened from the menu, then the back key. Before, the game quit
// there; now the page closes and the run lasts until its end, and a second back key (the bare
// menu) quits.
TEST(BackKeyPages, TheProgramQuitsOnlyFromTheBareMenu) {
    struct Run {
        std::vector<std::string> presses;
        double seconds;  // how long the run lasts
    };
    const Run runs[] = {
        {{"4.5@0.81,0.89", "6@back"}, 8.0},
        {{"4.5@0.81,0.89", "6@back", "7@back"}, 7.0},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("treadfire-back-key-" + std::to_string(::getpid()));
    for (const Run& r : runs) {
        std::filesystem::remove_all(dir);  // a first launch each time
        std::vector<std::string> args = {TREADFIRE_BINARY, "--headless", "--seconds", "8", "--summary",
                                         "--save-dir", dir.string(), "--log-level", "off", "--press-at"};
        args.insert(args.end(), r.presses.begin(), r.presses.end());
        SCOPED_TRACE(args.back());
        int status = 0;
        const std::string out = RunProgram(args, status);
        ASSERT_EQ(ExitCode(status), 0) << out;
        const nlohmann::json summary = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(summary.is_discarded()) << out;
        EXPECT_NEAR(summary["simSeconds"].get<double>(), r.seconds, 0.1);
        EXPECT_EQ(summary["state"], "MenuState");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

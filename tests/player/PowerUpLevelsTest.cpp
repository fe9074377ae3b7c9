// Power-up levels between runs: the records, the manager's price figures, prestige, the
// power-up page and its purchases (which must be on disk the moment the tap is handled),
// damaged records and damaged content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "meta/ShopPageManager.h"
#include "persistence/DataSaved.h"
#include "persistence/RecordData.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/store/RecordStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PowerUpInfo.h"
#include "player/PowerUpInfoMenuController.h"
#include "player/PowerUpManager.h"
#include "player/PowerUpPageController.h"
#include "scene/PowerUpScene.h"
#include "support/World.h"
#include "ui/MasterMenuManager.h"

namespace {

// The reference belongs to the scene that is loaded now. Call this again after Relaunch or a
// prestige restart, as the tests below do, rather than keeping the result across them.
PowerUpManager& Manager(World& w) {
    return *w.gm().powerUpManagerInstance;
}

// Passing true makes the search take in inactive objects. The first test depends on that when it
// asks for the page again after the close button has hidden it.
PowerUpPageController& Page(World& w) {
    PowerUpPageController* page = w.engine().scene().FindObjectOfType<PowerUpPageController>(true);
    EXPECT_NE(page, nullptr);
    return *page;
}

// The menu, past the splash, with the power-up page opened by a tap on the POWER-UPS tab.
struct OnPage : World {
    OnPage() : World() { Open(); }
    // The folder variant runs the same menu steps on a save the caller owns, so another World can
    // open that save afterwards, as the kill test does.
    explicit OnPage(const std::string& saveDir) : World(Options{}, saveDir) { Open(); }
    // Goes in as a player does, by a tap on the centre of the tab's on-screen rectangle. The long
    // step must outlast the splash, or the tap comes before the menu is there to take it.
    void Open() {
        Step(3.8f);
        GameObject* tab = engine().scene().Find("PowerUpButton");
        EXPECT_NE(tab, nullptr);
        Tap(tab->GetComponent<RectTransform>()->ScreenRect().center());
        Step(0.1f);
    }
    PowerUpPageController& page() { return Page(*this); }
    // The row number is the position in powerUpInfoList: 0 rapid fire, 1 heal, 2 magnet, 3 shield.
    // The page's text and button lists are indexed by the same number.
    std::string Level(size_t row) { return page().levelText[row]->text; }
    std::string Info(size_t row) { return page().infoText[row]->text; }
    std::string Cost(size_t row) { return page().costText[row]->text; }
    // Reads the button's own active flag, so the answer does not depend on whether the page around
    // it is showing.
    bool ButtonShown(size_t row) { return page().buttonList[row]->activeSelf(); }
    // A press on a row's upgrade button, as a finger gives it.
    void Buy(size_t row) {
        Tap(page().buttonList[row]->GetComponent<RectTransform>()->ScreenRect().center());
    }
};

// Returns the raw text of the shipped file. If it can't be opened the result is empty, and the
// JSON parse in the damage test then throws instead of testing nothing.
std::string ContentText() {
    std::ifstream in(Application::contentPath() + "/powerups.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(PowerUpPage, TheTabOpensItAndTheFirstStartReadsLevelOneWithTheFirstPricesAndEffects) {
    OnPage w;
    EXPECT_TRUE(w.page().gameObject().activeInHierarchy());
    EXPECT_EQ(GameManager::CurrentState(), GameState::UpgradeScreenState);
    const PowerUpManager& m = Manager(w);
    // An assertion that stops the test, because the loop below indexes exactly four entries.
    ASSERT_EQ(m.powerUpInfoList.size(), 4u);
    // The list order matters as well as the names, since rows are matched by index. savedFileName
    // is also the key under which the record is stored.
    const char* const types[] = {"RapidFire", "Heal", "Magnet", "Shield"};
    for (size_t i = 0; i < 4; ++i) {
        const PowerUpInfo& r = *m.powerUpInfoList[i];
        EXPECT_EQ(r.savedFileName, types[i]);
        EXPECT_TRUE(RecordStore::Exists(types[i])) << "a first record is written at once";
        EXPECT_EQ(w.Level(i), "LEVEL 1");
        // Levels are stored from 0 and shown from 1, and the price of the next step sits at the
        // index of the current level. A new record at level 0 therefore reads LEVEL 1 and costs
        // entry 0.
        EXPECT_EQ(w.Cost(i), GameManager::CurrencyToString(static_cast<float>(r.powerUpUpgradeCost[0])));
        EXPECT_EQ(w.Info(i), m.GetInfoForPowerUp(r.powerUpType, 0));
        EXPECT_TRUE(w.ButtonShown(i));
    }
    // The shipped figures of level 0 read as the page shows them.
    EXPECT_EQ(w.Info(0), "5s");
    // The heal amount is stored as a fraction and shown as a percentage: 0.25 reads 25%.
    EXPECT_EQ(w.Info(1), "25%");
    EXPECT_EQ(w.Info(2), "8s");

    // Its close button goes back to the menu.
    GameObject* close = w.engine().scene().Find("CloseButton");
    ASSERT_NE(close, nullptr);
    w.Tap(close->GetComponent<RectTransform>()->ScreenRect().center());
    w.Step(0.1f);
    EXPECT_FALSE(w.page().gameObject().activeInHierarchy());
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
}

TEST(PowerUpPage, ATapOnARowsPictureSlidesInItsNameForAMoment) {
    OnPage w;
    GameObject* picture = w.engine().scene().Find("Picture");  // the first row's: rapid fire
    ASSERT_NE(picture, nullptr);
    w.Tap(picture->GetComponent<RectTransform>()->ScreenRect().center());
    PowerUpInfoMenuController* caption = w.engine().scene().FindObjectOfType<PowerUpInfoMenuController>(true);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->gameObject().activeSelf());
    EXPECT_EQ(caption->powerUpInfo->text, "RAPID FIRE");
    w.Step(0.3f);
    EXPECT_NEAR(caption->powerUpInfo->rectTransform().anchoredPosition().x, 0.0f, 1.0f) << "slid in";
    // Makes 1.6 s of stepping since the tap, enough for the slide in, the second on screen and the
    // way out.
    w.Step(1.3f);
    EXPECT_FALSE(caption->gameObject().activeSelf()) << "gone after its second on screen";
}

TEST(PowerUpPage, NinePurchasesReachMaxLevelWithTheButtonHiddenAndPayEveryPrice) {
    OnPage w;
    DataSaved::Set_Sum_Coin(1000000, true);
    // A reference to the live record, so level shows the new value after every tap without another
    // lookup.
    const PowerUpInfo& heal = *Manager(w).powerUpInfoList[1];
    int paid = 0;
    for (int n = 0; n < 9; ++n) {
        // Added before the tap, while the level is still n. The nine purchases use prices 0 to 8,
        // and the final balance is checked against their sum.
        paid += heal.powerUpUpgradeCost[static_cast<size_t>(n)];
        w.Buy(1);
        EXPECT_EQ(heal.level, n + 1);
        // After purchase n the stored level is n + 1 and the label n + 2: n = 0 gives LEVEL 2, n =
        // 7 gives LEVEL 9. The last purchase is left out because level 9 reads MAX LEVEL.
        if (n < 8) {
            EXPECT_EQ(w.Level(1), "LEVEL " + std::to_string(n + 2));
        }
    }
    EXPECT_EQ(w.Level(1), "MAX LEVEL");
    EXPECT_FALSE(w.ButtonShown(1));
    EXPECT_EQ(w.Info(1), "80%") << "the effect of level 9";
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 1000000 - paid);
    // A stray press at the top buys nothing and costs nothing.
    w.page().OnPressUpgradeHealButton();
    // The handler was called directly because the button is hidden by now. The limit at level 9
    // must therefore hold in the handler itself, not just through the missing button.
    EXPECT_EQ(heal.level, 9);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 1000000 - paid);
    EXPECT_EQ(w.Level(0), "LEVEL 1") << "the other rows keep their levels";
}

TEST(PowerUpPage, APurchaseWithoutEnoughCoinsChangesNothing) {
    OnPage w;
    const PowerUpInfo& rapid = *Manager(w).powerUpInfoList[0];
    // One coin short of the price. Further down the exact price is enough and leaves 0, so the two
    // halves pin the boundary from both sides.
    DataSaved::Set_Sum_Coin(rapid.powerUpUpgradeCost[0] - 1, true);
    int coinEvents = 0;
    EventManager::StartListening(CONSTANTS::EVENT_COINS_CHANGES,
                                 EventListener(&coinEvents, "count", [&coinEvents] { ++coinEvents; }));
    w.Buy(0);
    EXPECT_EQ(rapid.level, 0);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), rapid.powerUpUpgradeCost[0] - 1);
    EXPECT_EQ(w.Level(0), "LEVEL 1");
    EXPECT_EQ(coinEvents, 0);
    // The payment offers the shop, which comes up over the page; back to the page.
    ShopPageManager* shop = w.gm().shopPageManagerInstance.Get();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->gameObject().activeInHierarchy());
    // The shop lies over the page, so it is put away and the page shown again before the second
    // tap, which has to land on the row's button.
    GameManager::HideShopPage();
    w.page().ShowPage();
    w.Step(0.1f);
    DataSaved::Set_Sum_Coin(rapid.powerUpUpgradeCost[0], true);
    w.Buy(0);
    EXPECT_EQ(rapid.level, 1);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    // The one event comes from the successful purchase. Set_Sum_Coin was called with the listener
    // already in place and added none, so setting the purse this way does not announce it.
    EXPECT_EQ(coinEvents, 1);
}

TEST(PowerUpLevels, CheapestUpgradeCostTakesTheFirstOfEqualPricesAndIsZeroWhenAllAreMaxed) {
    World w;
    PowerUpManager& m = Manager(w);
    ASSERT_EQ(m.powerUpInfoList.size(), 4u);
    // Rapid fire at the top, the others at prices 500, 300 and 300 (list order).
    const int prices[] = {0, 500, 300, 300};
    // At level 2 the next price is entry 2, so that is the one overwritten. Rapid fire is at level
    // 9 and must be skipped: if its 0 were counted, the cheapest price would come out as 0 instead
    // of 300.
    for (size_t i = 0; i < 4; ++i) {
        PowerUpInfo& r = *m.powerUpInfoList[i];
        r.level = i == 0 ? 9 : 2;
        r.powerUpUpgradeCost[2] = prices[i];
    }
    m.UpdateCheapestUpgradeCost();
    EXPECT_EQ(m.cheapestUpgradeCost, 300);
    EXPECT_FALSE(m.allUpgradeMaxed);
    for (const auto& h : m.powerUpInfoList) h->level = 9;
    m.UpdateCheapestUpgradeCost();
    // A cost of 0 here means there is nothing left to buy, not a free upgrade. allUpgradeMaxed is
    // what tells the two apart.
    EXPECT_EQ(m.cheapestUpgradeCost, 0);
    EXPECT_TRUE(m.allUpgradeMaxed);
}

TEST(PowerUpLevels, PrestigeResetsAllFourToLevelZero) {
    World w;
    // The manager is called directly, past the page and its payment, so the test needs no coins in
    // the purse.
    for (PowerUpType t :
         {PowerUpType::RapidFire, PowerUpType::Heal, PowerUpType::Magnet, PowerUpType::Shield})
        for (int n = 0; n < 3; ++n) Manager(w).UpgradePowerUp(t);
    // The levels are read after a relaunch to show that they came from the save, which gives the
    // prestige real records to remove.
    w.Relaunch();
    w.Step(0.1f);
    for (const auto& h : Manager(w).powerUpInfoList) EXPECT_EQ(h->level, 3) << h->savedFileName;
    GameManager::PlayerPrestige();
    // The records must be gone as soon as PlayerPrestige returns, before the restart. The reloaded
    // scene then starts again from level 0.
    for (const auto& h : Manager(w).powerUpInfoList) EXPECT_FALSE(RecordStore::Exists(h->savedFileName));
    w.Step(3.0f);  // the restart's transition and reload
    for (const auto& h : Manager(w).powerUpInfoList) EXPECT_EQ(h->level, 0) << h->savedFileName;
}

TEST(PowerUpLevels, ADamagedRecordIsLoggedAndMendedAndTheOthersAreUntouched) {
    World w;
    Manager(w).UpgradePowerUp(PowerUpType::Shield);
    Manager(w).UpgradePowerUp(PowerUpType::Shield);
    PowerUpInfoRecord far;
    far.level = 57;
    // Written straight to the store under the manager's own key, past any range check, so the bad
    // level is first met when the relaunch loads it.
    RecordStore::Save(far, "Magnet");
    RecordStore::Save(VehicleInfoRecord{}, "Heal");  // unreadable as a power-up record
    // The capture has to be in place before the relaunch, since the damaged records are reported
    // while they load.
    LogCapture log;
    w.Relaunch();
    const PowerUpManager& m = Manager(w);
    EXPECT_EQ(m.InfoOf(PowerUpType::Magnet)->level, 0);
    EXPECT_TRUE(log.Contains("Saved record \"Magnet\": level 57 is outside 0..9, using 0")) << log.Text();
    EXPECT_EQ(m.InfoOf(PowerUpType::Heal)->level, 0);
    EXPECT_EQ(m.InfoOf(PowerUpType::Shield)->level, 2);
    EXPECT_EQ(m.InfoOf(PowerUpType::RapidFire)->level, 0);
    // The mended values are what the save holds now.
    PowerUpInfoRecord back;
    ASSERT_TRUE(RecordStore::Load("Magnet", back));
    EXPECT_EQ(back.level, 0);
    // The load succeeding matters as much as the level: it shows that the record of the wrong type
    // was replaced by a readable power-up record.
    ASSERT_TRUE(RecordStore::Load("Heal", back));
    EXPECT_EQ(back.level, 0);
}

// The purchase is on disk when the tap has been handled: a game killed outright right after
// it keeps both the coins paid and the level bought.
TEST(PowerUpPage, APurchaseSurvivesTheGameBeingKilledRightAfterTheTap) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "treadfire-kill-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so the path is copied to folder after
    // this call, not before.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string folder = tmpl;
    // The child sends one byte through this pipe once the tap is handled. Without it the parent
    // could kill too early and test nothing.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        Debug::SetEnabled(false);
        {
            OnPage w(folder);
            DataSaved::Set_Sum_Coin(1000, true);
            w.Buy(2);  // magnet
            // Reports the level in memory, so a purchase that never happened can be told from one
            // that was not saved.
            const char done =
                w.page().powerUpManagerInstance->InfoOf(PowerUpType::Magnet)->level == 1 ? 'y' : 'n';
            if (::write(fds[1], &done, 1) != 1) _exit(3);
            for (;;) pause();  // killed here, before any quit or pause hook could save
        }
    }
    ::close(fds[1]);
    char done = 0;
    // The parent has closed its own write end, so if the child dies before writing, this read
    // returns 0 and the test fails instead of waiting for ever.
    ASSERT_EQ(::read(fds[0], &done, 1), 1);
    ::close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone before its save folder is opened here. The status check
    // then confirms that a signal ended it, not a normal exit.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(done, 'y');
    {
        // The inner scope ends this World before the folder is deleted.
        World w(World::Options{}, folder);
        const PowerUpInfo& magnet = *Manager(w).InfoOf(PowerUpType::Magnet);
        EXPECT_EQ(magnet.level, 1);
        EXPECT_EQ(DataSaved::Get_Sum_Coin(), 1000 - magnet.powerUpUpgradeCost[0]);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(PowerUpContent, ShippedAndBuiltInFilesReadCleanly) {
    // The content checks work on text alone, so no scene is built.
    World w(World::Options{.buildScene = false});
    EXPECT_EQ(CheckPowerUpContent(ContentText()), "");
    EXPECT_EQ(CheckPowerUpContent(BuiltInPowerUpContent()), "");
}

TEST(PowerUpContent, ADamagedFileNamesTheFileTheFieldAndTheReason) {
    World w(World::Options{.buildScene = false});
    w.engine().Module<AudioLibrary>().LoadFromContent(ClipData::LengthOnly);  // sound names are checked
    // The last two arguments make bad JSON throw and let the parser skip comments in the shipped
    // file.
    const nlohmann::json shipped = nlohmann::json::parse(ContentText(), nullptr, true, true);
    // Each case breaks one field of a valid file. message is the expected start of the complaint,
    // so details after it may change freely.
    struct Case {
        std::function<void(nlohmann::json&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {[](auto& j) { j["upgrades"][0]["durationAmount"].erase(9); },
         "content/powerups.json: upgrades[0].durationAmount: expected ten entries, levels 0 to 9"},
        {[](auto& j) { j["upgrades"][1]["healAmount"][3] = 1.5; },
         "content/powerups.json: upgrades[1].healAmount[3]:"},
        {[](auto& j) { j["upgrades"][2]["powerUpUpgradeCost"][0] = -5; },
         "content/powerups.json: upgrades[2].powerUpUpgradeCost[0]:"},
        {[](auto& j) { j["upgrades"][3]["type"] = "XPIncrease"; },
         "content/powerups.json: upgrades[3].type: only RapidFire, Heal, Magnet and Shield have levels"},
        {[](auto& j) { j["upgrades"][3]["type"] = "RapidFire"; },
         "content/powerups.json: upgrades[3].type: a second row for RapidFire"},
        {[](auto& j) { j["dropSlots"][4] = "Rocket"; },
         "content/powerups.json: dropSlots[4]: unknown power-up \"Rocket\""},
        {[](auto& j) {
             // Four weights of 0.5 add up to 2, while each one alone is an ordinary fraction, so
             // it is the check on the sum that answers.
             j["dropWeights"] = {0.5, 0.5, 0.5, 0.5};
         },
         "content/powerups.json: dropWeights: the weights add up"},
        {[](auto& j) { j["upgrades"][3]["durationAmount"][0] = 1; },
         "content/powerups.json: upgrades[3].durationAmount[0]:"},
        {[](auto& j) { j["looks"].erase("Heal"); }, "content/powerups.json: looks: no look for Heal"},
        {[](auto& j) { j["collectSFX"]["Heal"] = {"trumpet"}; },
         "content/powerups.json: collectSFX.Heal[0]: no sound named \"trumpet\""},
        {[](auto& j) { j["xpIncrease"]["maxXPAmount"] = 1; },
         "content/powerups.json: xpIncrease.maxXPAmount: is below"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so the damage does not pile up and an earlier fault can't hide
        // the one being tested.
        nlohmann::json j = shipped;
        c.damage(j);
        const std::string message = CheckPowerUpContent(j.dump());
        // rfind with position 0 can match at the very start only, which makes this a "starts with"
        // test.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
}

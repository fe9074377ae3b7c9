// The vehicle page in the real scene: the carousel and its focus, unlocking, upgrades,
// leaving, and what a purchase leaves in the save when the process dies in the middle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "meta/PrestigeScreenController.h"
#include "persistence/DataSaved.h"
#include "persistence/RecordNames.h"
#include "persistence/RecordTypes.h"
#include "platform/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"
#include "platform/store/StoreModule.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/Vehicle.h"
#include "player/VehicleInfo.h"
#include "player/VehicleManager.h"
#include "player/VehiclePageController.h"
#include "support/World.h"
#include "ui/CanvasManager.h"
#include "ui/HUDMenuController.h"
#include "ui/MainMenuController.h"
#include "ui/MasterMenuManager.h"
#include "ui/ResultManager.h"
#include "world/LevelManager.h"

namespace {

// Looks the page up through the current GameManager, so a call after a restart finds the new
// scene's page. It has to return a reference, so a missing page is recorded as a failure and the
// process aborted.
VehiclePageController& PageOf(World& w) {
    auto* page = dynamic_cast<VehiclePageController*>(w.gm().masterMenuManagerInstance->Get_UI_Verhicle());
    if (!page) {
        ADD_FAILURE() << "no vehicle page on the master menu";
        std::abort();
    }
    return *page;
}

// A world with the vehicle page open from the menu, at a given level and purse.
struct OnVehiclePage : World {
    // Level and purse are set before the page opens, so its first display already shows them. The
    // level is changed in memory here; a test that needs it on disk must also call SaveLevel, as
    // StartingSave does.
    explicit OnVehiclePage(int level = 1, int coins = 0, int bolts = 0) {
        Step(3.8f);  // splash over: the menu
        w().levelManagerInstance->currentLevel = level;
        DataSaved::Set_Sum_Coin(coins, true);
        DataSaved::Set_Gem(bolts, true);
        GameManager::ShowVehiclePage();
        Step(0.5f);
    }
    GameManager& w() { return gm(); }
    VehiclePageController& page() { return PageOf(*this); }
    // The carousel is indexed by vehicle id, which holds because its places are in id order; the
    // first test checks that.
    Vehicle& copy(int id) { return *page().carousel()[id]; }
    // An empty handle gives a text that matches no expected label, so a missing label shows up as
    // a failed comparison instead of a crash.
    std::string text(const Handle<Text>& t) { return t ? t->GetText() : "(no label)"; }
    // The step gives the scroll time to arrive and the focus time to change. Checks made right
    // after ScrollToVehicle alone could still see the previous vehicle.
    void FocusOn(int id) {
        page().ScrollToVehicle(id);
        Step(0.6f);
    }
    // Runs from 0 at the first vehicle to 1 at the last.
    float scroll() { return page().scrollRect->horizontalNormalizedPosition(); }
};

TEST(VehiclePage, CarouselHoldsEveryVehicleInIdOrderAndFocusesTheOneScrolledToTheMiddle) {
    OnVehiclePage w;
    VehiclePageController& page = w.page();
    ASSERT_EQ(page.vehicleCount(), 10);
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(static_cast<int>(w.copy(id).vehicleID), id);
        // Ten places have nine gaps between them, so id 5 sits at 5/9, about 0.556, and id 9 at
        // exactly 1.
        EXPECT_FLOAT_EQ(page.ScrollPositionOf(id), static_cast<float>(id) / 9.0f);
        EXPECT_EQ(w.copy(id).gameObject().layer(), 13);  // menu objects
    }
    // Opened on the main vehicle, which is focused and shown enlarged.
    EXPECT_EQ(page.currentVehicle.Get(), &w.copy(0));
    // Focusing moves the vehicle's object itself under the focus slot; no second copy is made. It
    // therefore has to be handed back when another one takes the focus.
    EXPECT_EQ(w.copy(0).transform().parent(), &page.focusSlotVehicle->transform());
    EXPECT_EQ(w.text(page.vehicleName), w.copy(0).vehicleName);
    // Ends on 0 straight after 9, so the check after the loop sees whether vehicle 9 went back to
    // its own slot.
    for (int id : {1, 5, 9, 0}) {
        SCOPED_TRACE(id);
        w.FocusOn(id);
        EXPECT_NEAR(w.scroll(), static_cast<float>(id) / 9.0f, 1e-3f);
        EXPECT_EQ(page.currentVehicle.Get(), &w.copy(id));
        EXPECT_EQ(w.copy(id).transform().parent(), &page.focusSlotVehicle->transform());
        EXPECT_EQ(w.text(page.vehicleName), w.copy(id).vehicleName);
    }
    // The ones left behind are back in their own places.
    EXPECT_EQ(w.copy(9).transform().parent(), &w.copy(9).originalSlotVehiclePage->transform());
}

TEST(VehiclePage, ADragScrollsWithInertiaAndSnapsToAPlace) {
    OnVehiclePage w;
    RectTransform& view = *w.page().scrollRect->GetComponent<RectTransform>();
    const Vec2 mid = view.ScreenRect().center();
    // A quick flick to the left, released while moving.
    w.Drag(mid + Vec2(200.0f, 0.0f), mid - Vec2(200.0f, 0.0f), 0.15f);
    const float released = w.scroll();
    w.Step(0.1f);
    // Flicking left moves the view to the right, so the position grows. Being larger than at
    // release means the list kept moving with no finger on it.
    EXPECT_GT(w.scroll(), released);  // still gliding
    w.Step(3.0f);
    // Turns the 0 to 1 position into places: 2/9 becomes 2. After the snap this must be close to a
    // whole number, and that number is the id in focus.
    const float places = w.scroll() * 9.0f;
    EXPECT_GE(places, 1.5f);  // it went further than the finger alone took it
    EXPECT_NEAR(places, std::round(places), 1e-2f);
    const int id = static_cast<int>(std::lround(places));
    EXPECT_EQ(w.page().currentVehicle.Get(), &w.copy(id));
}

TEST(VehiclePage, ALockedVehicleIsNeverStoredAndLeavingScrollsBackToTheMainOne) {
    OnVehiclePage w;
    VehiclePageController& page = w.page();
    // Focusing a locked vehicle is allowed, for looking at it. Two are visited to show that
    // neither replaces Tank01 as the main vehicle.
    w.FocusOn(1);  // unlocked by nobody yet: Tank02 is locked
    w.FocusOn(3);
    EXPECT_EQ(page.currentVehicle.Get(), &w.copy(3));
    EXPECT_EQ(VehicleManager::GetMainVehicleID(), ID::Tank01);
    EXPECT_TRUE(page.requirementHolder->activeSelf());
    EXPECT_EQ(w.text(page.requirementText),
              "UNLOCK AT LEVEL " + std::to_string(w.copy(3).requiredLevelToUnlock));
    EXPECT_EQ(w.text(page.unlockCostText), std::to_string(w.copy(3).boltCostToUnlock));

    // Kept for its address alone, to recognise the new scene later. The object may be gone by
    // then, so it must not be used through this pointer.
    GameManager* before = &w.gm();
    // Leaving takes two stages: the list first scrolls back to the main vehicle, then the scene
    // restarts. The two steps below look once between them and once after.
    page.RestartGame();
    w.Step(0.3f);  // scrolled back, not yet restarted
    EXPECT_NEAR(w.scroll(), 0.0f, 1e-3f);
    EXPECT_EQ(page.currentVehicle.Get(), &w.copy(0));
    w.Step(0.5f);
    // A new scene, where the player wakes with the main vehicle.
    EXPECT_NE(&w.gm(), before);
    EXPECT_TRUE(GameSingleton::IsRestarted());
    EXPECT_EQ(w.gm().playerInstance->vehicleInstance->vehicleID, ID::Tank01);
}

TEST(VehiclePage, UnlockingNeedsTheLevelAndTheBoltsAndStartsAtTheRequiredLevel) {
    // shakes stands apart from unlocks because the two refusals differ: too low a level shakes the
    // requirement text, too few bolts does not.
    struct Case {
        int level, bolts;
        bool unlocks, shakes;
    };
    // Tank05 asks for level 5 and 80 bolts.
    for (const Case c : {Case{4, 500, false, true}, Case{5, 79, false, false}, Case{5, 80, true, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", bolts " << c.bolts);
        OnVehiclePage w(c.level, 0, c.bolts);
        VehiclePageController& page = w.page();
        Vehicle& tank = w.copy(4);
        // These two assertions pin the figures the cases are built on. If the content changes, the
        // test stops here and not at a puzzling balance further down.
        ASSERT_EQ(tank.requiredLevelToUnlock, 5);
        ASSERT_EQ(tank.boltCostToUnlock, 80);
        w.FocusOn(4);
        page.OnPressUnlockVehicle();
        // Short enough that a shake started by the press is still running when it is checked.
        w.Frames(2);
        EXPECT_EQ(Tweens::IsTweening(&page.requirementText->transform()), c.shakes);
        EXPECT_EQ(tank.vehicleInfoInstance->isUnlocked, c.unlocks);
        EXPECT_EQ(DataSaved::Get_Sum_Gem(), c.unlocks ? c.bolts - 80 : c.bolts);
        // A successful unlock also makes the vehicle the main one at once, while a refused one
        // leaves Tank01 in place.
        EXPECT_EQ(VehicleManager::GetMainVehicleID(), c.unlocks ? ID::Tank05 : ID::Tank01);
        if (!c.unlocks) continue;
        EXPECT_TRUE(page.isUnlocking());
        // Scrolling is locked while the unlock plays, so the focus can't leave the new vehicle. It
        // must come back afterwards, which is checked after the long step.
        EXPECT_FALSE(page.scrollRect->enabled());
        for (int k = 0; k < 3; ++k) EXPECT_EQ(w.text(page.levelTexts[k]), "Lvl. 5");
        VehicleInfoRecord saved;
        // Read while the animation is still running, so the unlock and its levels have to be saved
        // at the press and not when the show ends.
        ASSERT_TRUE(RecordStore::Load("Tank05", saved));
        EXPECT_TRUE(saved.isUnlocked);
        // Levels are stored from 0 and shown from 1. A vehicle that requires level 5 starts at
        // stored level 4, which the labels above show as "Lvl. 5".
        EXPECT_EQ(saved.attackLevel, 4);
        EXPECT_EQ(saved.hpLevel, 4);
        EXPECT_EQ(saved.chargeLevel, 4);
        w.Step(2.3f);  // the slam is over and the cover slid away
        EXPECT_FALSE(page.isUnlocking());
        EXPECT_TRUE(page.scrollRect->enabled());
        EXPECT_FALSE(page.upgradeCover->gameObject().activeSelf());
        // Leaving: the next run rides the new vehicle with its level-4 HP.
        page.RestartGame();
        w.Step(0.5f);
        Vehicle& main = *w.gm().playerInstance->vehicleInstance;
        EXPECT_EQ(main.vehicleID, ID::Tank05);
        // Full HP is the base times the stored level plus one: level 4 gives 5 times, just as
        // level 1 gives twice in the upgrade test below.
        EXPECT_EQ(main.maxHP, 5 * main.baseHP);
    }
}

TEST(VehiclePage, EachUpgradePaysItsPriceAndRefreshesItsRow) {
    struct Case {
        int row;
        // A pointer to the handler lets one loop drive all three buttons. bolts tells which purse
        // pays, and the other purse must stay as it was.
        void (VehiclePageController::*press)();
        bool bolts;
        int price;
    };
    const Case cases[] = {{0, &VehiclePageController::OnPressUpgradeAttack, false, 200},
                          {1, &VehiclePageController::OnPressUpgradeHP, false, 600},
                          {2, &VehiclePageController::OnPressUpgradeCharge, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        OnVehiclePage w(1, 1000, 100);
        VehiclePageController& page = w.page();
        Vehicle& tank = w.copy(0);
        const std::string hpBefore = w.text(page.infoTexts[1]);
        (page.*c.press)();
        w.Frames(1);
        EXPECT_EQ(DataSaved::Get_Sum_Coin(), c.bolts ? 1000 : 1000 - c.price);
        EXPECT_EQ(DataSaved::Get_Sum_Gem(), c.bolts ? 100 - c.price : 100);
        EXPECT_EQ(w.text(page.levelTexts[c.row]), "Lvl. 2");
        const int levels[3] = {tank.attackLevel(), tank.hpLevel(), tank.chargeLevel()};
        // The row that was pressed goes from 0 to 1 and the other two stay at 0, which catches a
        // handler wired to the wrong figure.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(levels[k], k == c.row ? 1 : 0);
        if (c.row == 1) {
            // The focused copy's new full HP: twice the base at HP level 1.
            EXPECT_EQ(tank.maxHP, 2 * tank.baseHP);
            // The page shows HP divided by 100, so the expected text is built from twice the base
            // over 100 and not from maxHP as it stands.
            EXPECT_EQ(w.text(page.infoTexts[1]), GameManager::CurrencyToString(2.0f * tank.baseHP / 100.0f));
            EXPECT_NE(w.text(page.infoTexts[1]), hpBefore);
            // The price shown is already the one for the next step: 600 has been paid and the
            // following upgrade costs 720.
            EXPECT_EQ(w.text(page.costTexts[1]), "720");
        }
    }
}

TEST(VehiclePage, AFailedPaymentChangesNothing) {
    // One short on both sides: HP costs 600 coins and charge 5 bolts. The refusals must leave
    // purses, levels and labels alone.
    OnVehiclePage w(1, 599, 4);
    VehiclePageController& page = w.page();
    page.OnPressUpgradeHP();
    page.OnPressUpgradeCharge();
    w.Frames(1);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 599);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 4);
    EXPECT_EQ(w.copy(0).hpLevel(), 0);
    EXPECT_EQ(w.copy(0).chargeLevel(), 0);
    EXPECT_EQ(w.text(page.levelTexts[1]), "Lvl. 1");
    EXPECT_EQ(w.text(page.costTexts[1]), "600");
}

TEST(VehiclePage, OpenedFromTheResultScreenLeavingRestartsTheScene) {
    World w;
    w.Step(3.8f);
    GameManager::StartGame();
    w.Step(0.6f);
    w.gm().continueAmount = 2;  // no continue left: straight to the result screen
    GameManager::SetGameOver();
    w.Step(4.0f);
    ResultManager& result = *w.gm().canvasInstance->resultManagerInstance;
    ASSERT_TRUE(result.gameObject().activeSelf());
    result.OnPressVehicleButton();
    w.Step(0.5f);
    VehiclePageController& page = PageOf(w);
    ASSERT_TRUE(page.gameObject().activeInHierarchy());
    EXPECT_EQ(page.currentVehicle.Get(), page.carousel()[0].Get());
    // What the page was opened over is put away (its vehicles are drawn under the canvas).
    CanvasManager& canvas = *w.gm().canvasInstance;
    EXPECT_FALSE(canvas.hudMenuInstance->gameObject().activeInHierarchy());
    EXPECT_FALSE(canvas.mainMenuInstance->gameObject().activeInHierarchy());
    EXPECT_FALSE(result.gameObject().activeInHierarchy());
    GameManager* before = &w.gm();
    // The back button, pressed on a page opened from the result screen, must load a new scene and
    // not return to the finished run.
    page.OnPressBackButtonAndroid();
    w.Step(0.5f);
    EXPECT_NE(&w.gm(), before);  // a new scene load
    // The new scene exists by now but needs this further second before it is expected in the menu
    // state.
    w.Step(1.0f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
}

TEST(VehiclePage, TheBadgesOnTheVehiclesButtonsShowWhileAnUpgradeIsAffordable) {
    World w;
    w.Step(3.8f);
    VehicleManager& roster = *w.gm().vehicleManagerInstance;
    ASSERT_EQ(roster.notificationBadge.size(), 2u);  // main menu and result screen
    // Counts the badges showing now. A handle that has gone empty counts as not shown, because it
    // is tested before it is used.
    auto shown = [&roster] {
        int n = 0;
        for (const Handle<GameObject>& b : roster.notificationBadge) n += b && b->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 0);  // nothing to spend
    // The badge figure is the dearest coin upgrade of the unlocked tanks: Tank01's HP, 600.
    for (const auto& [coins, badges] : {std::pair{599, 0}, std::pair{600, 2}}) {
        DataSaved::Set_Sum_Coin(coins, true);
        // Raised by hand because setting the purse does not announce the change, and the badges
        // answer to this event.
        EventManager::TriggerEvent(CONSTANTS::EVENT_COINS_CHANGES);
        EXPECT_EQ(shown(), badges) << coins << " coins";
    }
}

// ---------------------------------------------------------------- killed mid-purchase

// Runs `purchase` in a child process on the save in `dir`, killing it (SIGKILL) just before
// the `killAtCommit`-th commit from then on; the child ends without saving anything more.
void RunAndKill(const std::string& dir, int killAtCommit, void (*setUp)(World&), void (*purchase)(World&)) {
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        {
            World w(World::Options{}, dir);
            setUp(w);
            int commits = 0;
            // Installed after setUp, so the commits of the preparation are not counted and number
            // 1 is the first one the purchase makes.
            Engine::Current().Module<StoreModule>().database().beforeCommit = [&commits, killAtCommit] {
                // The hook runs before the commit takes effect. With 1 nothing of the purchase
                // reaches the disk, with 2 the first commit does, and 0 never matches because the
                // count starts at 1.
                if (++commits == killAtCommit) raise(SIGKILL);
            };
            purchase(w);
        }
        // The inner scope has already closed the World in the normal way. _exit then ends the
        // child at once, so it doesn't go on to run the parent's remaining tests.
        _exit(0);
    }
    int status = 0;
    // The parent must not open the save before the child has ended. The status is not examined,
    // since both a kill and a normal end are expected here.
    waitpid(pid, &status, 0);
}

struct SavedState {
    int coins, bolts, level, prestiges, attackLevel;
    bool tank02Unlocked;
    // Compares all six fields, so a half-saved purchase can't pass because one figure happens to
    // be right.
    bool operator==(const SavedState&) const = default;
};
std::ostream& operator<<(std::ostream& os, const SavedState& s) {
    return os << "{coins " << s.coins << ", bolts " << s.bolts << ", level " << s.level << ", prestiges "
              << s.prestiges << ", attack " << s.attackLevel << ", Tank02 " << s.tank02Unlocked << "}";
}

SavedState ReadSave(const std::string& dir) {
    World::Options o;
    // Without a scene no game objects wake up, so the reading is not mixed with what a running
    // game would write.
    o.buildScene = false;
    World w(o, dir);
    // No scene is there to do it, so the record types are registered here, ahead of the loads
    // below.
    RegisterGameRecordTypes();
    SavedState s{};
    s.coins = DataSaved::Get_Sum_Coin();
    s.bolts = DataSaved::Get_Sum_Gem();
    s.level = Prefs::GetInt("AchievedLevel", 1);
    s.prestiges = Prefs::GetInt("PlayerPrestigeCount", 0);
    // The results of the loads are not checked, so both records begin with their first-start
    // values and there is something defined to compare even when nothing is loaded.
    VehicleInfoRecord tank01 = VehicleInfoRecord::First(0), tank02 = VehicleInfoRecord::First(1);
    RecordStore::Load("Tank01", tank01);
    RecordStore::Load("Tank02", tank02);
    s.attackLevel = tank01.attackLevel;
    s.tank02Unlocked = tank02.isUnlocked;
    return s;
}

struct KilledMidWay : testing::Test {
    std::string dir;
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folders. One left behind by an earlier process with the same id is cleared
        // first.
        dir = (std::filesystem::temp_directory_path() / ("treadfire-kill-" + std::to_string(getpid())))
                  .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// The save the purchases start from: level 20, 1000 coins, 30 bolts, Tank02 unlocked.
void StartingSave(World& w) {
    w.Step(3.8f);
    w.gm().levelManagerInstance->currentLevel = 20;
    // The level has to be on disk, because the child may be killed and the result is read by
    // another World.
    w.gm().levelManagerInstance->SaveLevel();
    DataSaved::Set_Sum_Coin(1000, true);
    DataSaved::Set_Gem(30, true);
    VehicleInfo& tank02 = *w.gm().vehicleManagerInstance->InfoOf(ID::Tank02);
    tank02.isUnlocked = true;
    tank02.SaveProgress();
    // Flushed here so that the settings written so far are not still waiting when the commits
    // begin to be counted.
    Prefs::Flush();
    GameManager::ShowVehiclePage();
    w.Step(0.5f);
}

TEST_F(KilledMidWay, AnUpgradeIsSavedWholeOrNotAtAll) {
    const SavedState before{1000, 30, 20, 0, 0, true};
    // The first attack upgrade costs 200 coins, so 1000 becomes 800 and the attack level goes from
    // 0 to 1. Everything else stays.
    const SavedState after{800, 30, 20, 0, 1, true};
    for (int killAt : {1, 2, 0}) {  // 0: never killed
        SCOPED_TRACE(killAt);
        // Each round starts from an empty folder, otherwise the second would begin with the first
        // one's upgrade.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        RunAndKill(dir, killAt, StartingSave, [](World& w) { PageOf(w).OnPressUpgradeAttack(); });
        const SavedState saved = ReadSave(dir);
        // Killing before the second commit must already give the finished state, so coins and
        // level have to share the first commit. Split over two, that round would show 800 coins
        // with attack level still 0.
        EXPECT_EQ(saved, killAt == 1 ? before : after);
    }
}

TEST_F(KilledMidWay, APrestigeIsSavedWholeOrNotAtAll) {
    const SavedState before{1000, 30, 20, 0, 0, true};
    // Prestige empties the coins, adds 100 bolts to the 30, puts the level back to 1, counts one
    // prestige and locks Tank02 again.
    const SavedState after{0, 30 + 100, 1, 1, 0, false};
    for (int killAt : {1, 2, 0}) {
        SCOPED_TRACE(killAt);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        RunAndKill(
            dir, killAt,
            [](World& w) {
                StartingSave(w);
                // Opened during the preparation, so whatever showing the page may save is not
                // counted as part of the prestige.
                GameManager::ShowPrestigePage();
                w.Step(0.2f);
            },
            [](World& w) {
                if (auto* p = dynamic_cast<PrestigeScreenController*>(
                        w.gm().masterMenuManagerInstance->Get_UI_Prestige()))
                    p->OnPressOkToPrestige();
            });
        const SavedState saved = ReadSave(dir);
        // The same rule as for the upgrade, over many more values: purse, level, count and vehicle
        // records must all go to disk in one commit.
        EXPECT_EQ(saved, killAt == 1 ? before : after);
    }
}

}  // namespace

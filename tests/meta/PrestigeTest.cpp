// The prestige page in the real scene: its reward, the requirement, declining, and the
// state a prestige leaves for the next run.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "meta/PrestigeScreenController.h"
#include "persistence/DataSaved.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/Vehicle.h"
#include "player/VehicleInfo.h"
#include "player/VehicleManager.h"
#include "player/VehiclePageController.h"
#include "support/World.h"
#include "ui/MasterMenuManager.h"
#include "world/LevelManager.h"

namespace {

TEST(PrestigeReward, GrowsWithThePrestigesAndTheLevelsAboveTheRequirement) {
    struct Case {
        int prestiges, level, reward;
    };
    // Base 100, requirement 20.
    for (const Case c :
         {Case{0, 25, 150}, Case{2, 25, 450}, Case{0, 20, 100}, Case{0, 19, 100}, Case{1, 33, 460}}) {
        // Each case fits (100 + 10 per level above 20) x (prestiges + 1). Level 33 after one
        // prestige: (100 + 130) x 2 = 460. Level 19 gives the same 100 as level 20, so being below
        // the requirement takes nothing off.
        SCOPED_TRACE(testing::Message() << c.prestiges << " prestiges, level " << c.level);
        EXPECT_EQ(PrestigeScreenController::RewardFor(100, c.prestiges, c.level, 20), c.reward);
    }
}

// The prestige page opened over the vehicle page, at a level and with a purse.
struct OnPrestigePage : World {
    // Runs after the plain World has already launched the game once, which is why the stored count
    // needs a second launch to take effect. Level and purse are set after that launch and before
    // the page opens, so the page is built from them.
    OnPrestigePage(int level, int coins, int bolts, int prestiges = 0) {
        Prefs::SetInt("PlayerPrestigeCount", prestiges);
        Relaunch();  // the controller reads the count when it is created
        Step(3.8f);
        gm().levelManagerInstance->currentLevel = level;
        DataSaved::Set_Sum_Coin(coins, true);
        DataSaved::Set_Gem(bolts, true);
        // Some progress to give up: Tank02 unlocked, Tank01 upgraded.
        VehicleManager& roster = *gm().vehicleManagerInstance;
        // Each change here differs from what a new run starts with, so the prestige test can see
        // it undone: Tank02 must lock again, the attack level must fall from 3 to 0 and the main
        // vehicle must go back to Tank01.
        roster.InfoOf(ID::Tank02)->UnlockVehicleAtLevel(1);
        VehicleInfo& tank01 = *roster.InfoOf(ID::Tank01);
        tank01.attackLevel = 3;
        tank01.SaveProgress();
        VehicleManager::SetMainVehicle(ID::Tank02);
        GameManager::ShowVehiclePage();
        Step(0.5f);
        // Opened through the vehicle page's own button, because that page also has to hide its
        // carousel and bring it back when the prestige page closes.
        vehiclePage().OnPressPrestige();
        Step(0.3f);
    }
    PrestigeScreenController& page() {
        // Looked up again on each call, so after a restart it gives the page of the new scene.
        // Comparing its address with an earlier one shows whether a restart took place.
        return *dynamic_cast<PrestigeScreenController*>(gm().masterMenuManagerInstance->Get_UI_Prestige());
    }
    VehiclePageController& vehiclePage() {
        return *dynamic_cast<VehiclePageController*>(gm().masterMenuManagerInstance->Get_UI_Verhicle());
    }
};

TEST(PrestigePage, ShowsTheRewardAndTheRequirementUntilTheLevelIsPastIt) {
    struct Case {
        int level, prestiges;
        const char* reward;
        bool requirementShown;
    };
    // Level 20 is the edge: it is enough to prestige, yet the requirement label is still shown
    // there and goes away only above it.
    for (const Case c : {Case{19, 0, "100", true}, Case{20, 0, "100", true}, Case{25, 0, "150", false},
                         Case{25, 2, "450", false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.prestiges << " prestiges");
        // A new world for each case, since the prestige count is taken in at launch and the level
        // must be set before the page opens.
        OnPrestigePage w(c.level, 0, 0, c.prestiges);
        PrestigeScreenController& page = w.page();
        ASSERT_TRUE(page.gameObject().activeInHierarchy());
        EXPECT_EQ(page.rewardBoltText->GetText(), c.reward);
        EXPECT_EQ(page.prestigeRequirementText->GetText(), "LEVEL 20 is required to Prestige");
        EXPECT_EQ(page.prestigeRequirementText->gameObject().activeSelf(), c.requirementShown);
        EXPECT_EQ(page.currentLevelText->GetText(), "LEVEL " + std::to_string(c.level));
        EXPECT_EQ(page.prestigeInfo->GetText(),
                  "You have prestiged " + std::to_string(c.prestiges) + " times.");
        // The carousel is put away under it.
        EXPECT_FALSE(w.vehiclePage().m_Layout_Scroll_Car->activeSelf());
    }
}

TEST(PrestigePage, BelowTheRequirementTheLabelShakesAndNothingIsPaidOrReset) {
    OnPrestigePage w(19, 500, 30);
    PrestigeScreenController& page = w.page();
    page.OnPressOkToPrestige();
    w.Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(&page.prestigeRequirementText->transform()));
    EXPECT_FALSE(page.isPrestiging);
    // A prestige that goes through has restarted the run after about 3.5 seconds, so waiting that
    // long proves that none is under way.
    w.Step(3.5f);
    EXPECT_EQ(&w.page(), &page);  // no restart
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 500);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 30);
    EXPECT_EQ(GameManager::NumberOfPrestige(), 0);
    EXPECT_EQ(GameManager::CurrentLevel(), 19);
    EXPECT_TRUE(w.gm().vehicleManagerInstance->InfoOf(ID::Tank02)->isUnlocked);
}

TEST(PrestigePage, DecliningClosesItWithNothingChanged) {
    OnPrestigePage w(25, 500, 30);
    w.page().OnPressNotToPrestige();
    w.Frames(1);
    EXPECT_FALSE(w.page().gameObject().activeSelf());
    EXPECT_TRUE(w.vehiclePage().m_Layout_Scroll_Car->activeSelf());
    EXPECT_TRUE(w.vehiclePage().gameObject().activeInHierarchy());
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 500);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 30);
}

TEST(PrestigePage, TheBackKeyDeclinesItThenLeavesTheVehiclePage) {
    OnPrestigePage w(25, 500, 30);
    // Kept only for its address: a different GameManager later on means that the scene was loaded
    // anew.
    GameManager* before = &w.gm();
    // The page on top takes the key first. One press must close the prestige page alone and leave
    // the vehicle page with its carousel back; the second press then leaves the vehicle page.
    w.PressBack();
    w.Frames(1);
    EXPECT_FALSE(w.page().gameObject().activeSelf());
    EXPECT_TRUE(w.vehiclePage().gameObject().activeInHierarchy());
    EXPECT_TRUE(w.vehiclePage().m_Layout_Scroll_Car->activeSelf());
    w.PressBack();
    w.Step(0.5f);
    EXPECT_NE(&w.gm(), before);  // left the vehicle page: a new scene
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 500);
}

TEST(PrestigePage, AtTheRequiredLevelPrestigeStartsTheNextRunFromScratchWithTheReward) {
    // Exactly at the requirement, with no earlier prestige, the reward is the bare 100: 30 bolts
    // become 130, and the 500 coins are lost.
    OnPrestigePage w(20, 500, 30);
    PrestigeScreenController& page = w.page();
    page.OnPressOkToPrestige();
    page.OnPressOkToPrestige();  // a second press while it runs is ignored
    w.Frames(1);
    EXPECT_TRUE(page.isPrestiging);
    // The coins are taken and the bolts paid right at the press, not at the restart. The same two
    // amounts are checked again in the new scene, so the restart must neither pay twice nor bring
    // the coins back.
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 130);
    GameManager* before = &w.gm();
    w.Step(2.5f);
    EXPECT_EQ(&w.gm(), before);  // the sequence still shows
    w.Step(1.0f);
    // An assertion that stops the test, because the rest reads the new scene. The page reference
    // from above belongs to the old one and must not be used from here on.
    ASSERT_NE(&w.gm(), before);  // the run restarted
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 130);
    EXPECT_EQ(GameManager::CurrentLevel(), 1);
    EXPECT_EQ(GameManager::NumberOfPrestige(), 1);
    EXPECT_FLOAT_EQ(GameManager::StrengthMultiplier(), 1.5f);
    // The next run is stronger: its tank's HP carries the multiplier.
    const Vehicle& tank = *GameManager::Player()->vehicleInstance;
    // Multiplied before it is divided: 100 * 3 / 2 is 150, whereas 3 / 2 by itself is 1 in whole
    // numbers and would hide a missing multiplier.
    EXPECT_EQ(tank.maxHP, tank.baseHP * 3 / 2);
    EXPECT_EQ(VehicleManager::GetMainVehicleID(), ID::Tank01);
    VehicleManager& roster = *w.gm().vehicleManagerInstance;
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        const VehicleInfo& info = *roster.InfoOf(static_cast<ID>(id));
        // Only vehicle 0 may stay unlocked. Tank02, unlocked by the fixture, is the one that shows
        // the roster was really reset.
        EXPECT_EQ(info.isUnlocked, id == 0);
        EXPECT_EQ(info.attackLevel + info.hpLevel + info.chargeLevel, 0);
    }
}

}  // namespace

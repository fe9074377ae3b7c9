// Charge, currencies, the coin multiplier, score and value popups of the game controller.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "enemies/ExtraScoreController.h"
#include "persistence/DataSaved.h"
#include "player/VehicleInfo.h"
#include "player/VehicleManager.h"
#include "support/World.h"
#include "ui/CanvasManager.h"
#include "ui/HUDMenuController.h"

namespace {

// Runs the game world headlessly and checks the controller's bookkeeping for charge, coins, gems,
// score and popups. MenuRun steps 3.8 s in its constructor, so a test body begins with the
// controller already started. Tests then call the static GameManager functions and read the
// outcome in the controller's fields, the HUD, the saved balances or the popup list. The test that
// sets an upgrade level before the start uses a bare World instead and does the same step itself.
struct MenuRun : World {
    MenuRun() { Step(3.8f); }
    HUDMenuController& hud() { return *gm().canvasInstance->hudMenuInstance; }
    CanvasManager& canvas() { return *gm().canvasInstance; }
};

TEST(Charge, FillsToTheBarAndNeverBeyond) {
    MenuRun w;
    // The fractions below rest on this size: 10 of 50 reads 0.2.
    ASSERT_EQ(w.gm().maxCharge, 50);
    GameManager::ExtraCharge(10);
    EXPECT_FLOAT_EQ(GameManager::GetCurrentCharge(), 0.2f);
    EXPECT_FLOAT_EQ(w.hud().chargeBarFill, 0.2f);
    // 10 + 45 would be 55; the gain is cut to 50, so the fraction stops at exactly 1.
    GameManager::ExtraCharge(45);
    EXPECT_EQ(w.gm().currentCharge, 50);
    EXPECT_FLOAT_EQ(GameManager::GetCurrentCharge(), 1.0f);
    GameManager::ExtraCharge(1000);
    EXPECT_EQ(w.gm().currentCharge, 50);

    GameManager::ResetCharge();  // released: empty at once, and gains count again
    EXPECT_EQ(w.gm().currentCharge, 0);
    EXPECT_FLOAT_EQ(w.hud().chargeBarFill, 0.0f);
    EXPECT_FALSE(w.gm().isReleasingCharge);
    GameManager::ExtraCharge(5);
    EXPECT_EQ(w.gm().currentCharge, 5);

    // The flag is set by hand here, so the 5 already held must stay 5 instead of becoming 10.
    w.gm().isReleasingCharge = true;  // gains while releasing are ignored
    GameManager::ExtraCharge(5);
    EXPECT_EQ(w.gm().currentCharge, 5);
    w.gm().isReleasingCharge = false;
    GameManager::ResetChargeBar();
    EXPECT_EQ(w.gm().currentCharge, 0);

    // The charge was just reset, so an unguarded division would be 0 / 0.
    w.gm().maxCharge = 0;  // a bar of no size reads empty, not NaN
    EXPECT_EQ(GameManager::GetCurrentCharge(), 0.0f);
}

TEST(CoinMultiplier, FollowsTheUpgradeCount) {
    // Indexed by upgrade count: the multiplier rises at 2, 6, 9 and 12 upgrades. The loop bound
    // has to match the table's length of 15.
    const int expected[] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5};
    for (int n = 0; n < 15; ++n)
        EXPECT_EQ(GameManager::CoinMultiplierFor(n), expected[n]) << n << " upgrades";
}

TEST(CoinMultiplier, IsReadAtStartAndAppliesToGameplayCoins) {
    World w;
    // Must be set before the first step, because the multiplier is worked out once at start and
    // then kept.
    w.gm().vehicleManagerInstance->vehicleInfoList[0]->attackLevel = 5;
    w.Step(3.8f);  // computed when the controller starts
    ASSERT_EQ(GameManager::CoinMultiplier(), 2);
    // Level 14 would give 5, so still reading 2 shows that the kept value is used.
    w.gm().vehicleManagerInstance->vehicleInfoList[0]->attackLevel =
        14;  // an upgrade mid-run waits for the next run
    EXPECT_EQ(GameManager::CoinMultiplier(), 2);

    // 10 coins times 2 adds 20 to both the saved balance and this run's counter, and the popup
    // shows the multiplied amount.
    GameManager::ExtraCoinFromGameplay(10, Vec3(1, 0.4f, 5));
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 20);
    EXPECT_EQ(GameManager::ThisGameCoin(), 20);
    ExtraScoreController* popup = w.gm().extraScoreList[0].Get();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->text, "+20");
    EXPECT_EQ(popup->color, popup->colorList[static_cast<size_t>(ScoreType::Coin)]);
    EXPECT_EQ(popup->transform().parent(), &GameManager::WorldCanvas()->transform());
    // The popup's x is scattered up to 0.5 to either side of the given 1, while y and z are kept,
    // hence a range for one and exact values for the others.
    const Vec3 p = popup->transform().localPosition();
    EXPECT_GE(p.x, 0.5f);
    EXPECT_LE(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, 0.4f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);

    // Zero means "not worked out yet", so the getter now picks up level 14 and returns 5.
    w.gm().coinMultiplier = 0;  // read while 0: recomputed first
    EXPECT_EQ(GameManager::CoinMultiplier(), 5);
}

// The "Exclude" variants raise only the saved balance: coins reach 7 + 100 = 107 while the run
// counter stays at 7. Gems and bolts share one balance, 3 + 40 = 43.
TEST(Currencies, RunCountersAndBalances) {
    MenuRun w;
    GameManager::ExtraCoin(7);
    GameManager::ExtraCoinExcludeThisGameCoin(100);
    GameManager::ExtraGems(3);
    GameManager::ExtraBoltExcludeThisGameBolt(40);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 107);
    EXPECT_EQ(GameManager::ThisGameCoin(), 7);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 43);
    EXPECT_EQ(GameManager::ThisGameGem(), 3);

    // One more than the balance is refused and takes nothing, while exactly the balance is
    // accepted. Refusal and success are each tried with both values of the flag across gems and
    // coins.
    EXPECT_FALSE(GameManager::ReduceGemByShouldOfferShop(44, true));
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 43);
    EXPECT_TRUE(GameManager::ReduceGemByShouldOfferShop(43, false));
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 0);
    EXPECT_FALSE(GameManager::ReduceCoinByShouldOfferShop(108, false));
    EXPECT_TRUE(GameManager::ReduceCoinByShouldOfferShop(100, true));
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 7);
    GameManager::ResetCoin();
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
}

TEST(Currencies, EachBurstRewardShowsTheResultTwoAndAHalfSecondsLater) {
    MenuRun w;
    GameManager::StartGame();
    // A multiplier other than 1 exposes a second multiplication: 60 would turn into 180.
    w.gm().coinMultiplier = 3;
    GameManager::ExtraCoinWithCoinBurstMissionReward(60);  // already multiplied by the mission
    GameManager::ExtraBoltWithBoltBurstMissionReward(5);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 60);
    EXPECT_EQ(GameManager::ThisGameCoin(), 60);
    EXPECT_EQ(GameManager::ThisGameGem(), 5);
    // 2.45 s and then 2.55 s bracket the 2.5 s delay.
    w.Step(2.45f);
    EXPECT_EQ(w.canvas().resultShownCount, 0);
    w.Step(0.1f);
    // Two rewards of one pass bring the result screen up once, 2.5 s after the last.
    EXPECT_EQ(w.canvas().resultShownCount, 1);
    // Waits past another full delay, so a second pending showing would be caught.
    w.Step(3.0f);
    EXPECT_EQ(w.canvas().resultShownCount, 1);
}

TEST(Score, AddsWithTheMultiplier) {
    MenuRun w;
    // The multiplier is still 1 here, giving 10 * 1 + 5 * 3 = 25; the text has no effect on the
    // score.
    GameManager::ExtraScore(10, Vec3(0), "ignored");
    w.gm().scoreMultiplier = 3;
    GameManager::ExtraScore(5, Vec3(0), "");
    EXPECT_EQ(w.gm().currentScore, 25);
}

TEST(Popups, OnePastThoseMadeAheadAtOnceGrowsTheListAndFreedOnesAreReused) {
    MenuRun w;
    const size_t ahead = static_cast<size_t>(GameManager::kPopupsMadeAhead);
    // The bound is inclusive, so one popup more than was made ahead is asked for, with no step
    // between in which one could be freed.
    for (size_t n = 0; n <= ahead; ++n) GameManager::ShowValue(std::to_string(n), Vec3(0), ScoreType::Damage);
    EXPECT_EQ(w.gm().extraScoreList.size(), ahead + 1);
    w.Step(1.1f);  // the popups free themselves
    GameManager::ShowValue("again", Vec3(0), ScoreType::Damage);
    EXPECT_EQ(w.gm().extraScoreList.size(), ahead + 1);
    // Index 0 is free again and is taken first, so the list keeps its size.
    EXPECT_EQ(w.gm().extraScoreList[0]->text, "again");
}

}  // namespace

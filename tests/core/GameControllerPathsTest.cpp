// The game controller's quieter paths, each with what a player would see go wrong: the
// slow motion after a death, the charge bar after a release, the damage popups reused, and
// the mission reward that comes before the result screen.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "persistence/DataSaved.h"
#include "platform/Time.h"
#include "support/World.h"
#include "ui/CanvasManager.h"
#include "world/LevelManager.h"

namespace {

struct InPlay : World {
    InPlay() {
        Step(3.8f);
        GameManager::StartGame();
        gm().levelManagerInstance->stopAutoSpawning = true;
    }
};

// ApplyGameOverRamp: frozen for a tenth of a second of real time, then back to full speed
// over one second on the default out-quad curve (half-way in time is three quarters back).
TEST(GameControllerPaths, ApplyGameOverRampEasesTimeBackOnAnOutQuadCurve) {
    InPlay w;
    GameManager::SetGameOver();
    w.Frames(5);  // 0.083 s
    EXPECT_EQ(Time::timeScale(), 0.0f);
    w.Frames(31);  // 0.6 s: 0.5 s into the ramp
    EXPECT_NEAR(Time::timeScale(), 0.75f, 0.02f);
    w.Frames(31);  // 1.117 s
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// ReleasingChargeCompleted: once a release is over the bar fills from hits again.
TEST(GameControllerPaths, ReleasingChargeCompletedLetsTheBarFillAgain) {
    InPlay w;
    GameManager::ExtraCharge(w.gm().maxCharge);
    EXPECT_FLOAT_EQ(GameManager::GetCurrentCharge(), 1.0f);
    GameManager::ResetCharge();
    EXPECT_FALSE(w.gm().isReleasingCharge);
    EXPECT_EQ(GameManager::GetCurrentCharge(), 0.0f);
    GameManager::ExtraCharge(w.gm().maxCharge / 4);
    EXPECT_GT(GameManager::GetCurrentCharge(), 0.2f);
}

// TakePopup: a popup that has finished is shown again; the list grows only while every
// popup is on screen at once.
TEST(GameControllerPaths, TakePopupReusesFinishedPopupsAndGrowsOnlyWhenAllAreShowing) {
    InPlay w;
    const size_t start = w.gm().extraScoreList.size();
    for (int i = 0; i < 3; ++i) GameManager::ShowValue("12", Vec3(0, 1, 10), ScoreType::Damage);
    EXPECT_EQ(w.gm().extraScoreList.size(), start);
    w.Step(1.0f);  // every popup has played out
    for (size_t i = 0; i < start + 2; ++i) GameManager::ShowValue("7", Vec3(0, 1, 10), ScoreType::Damage);
    EXPECT_EQ(w.gm().extraScoreList.size(), start + 2);
    w.Step(1.0f);
    for (size_t i = 0; i < start + 2; ++i) GameManager::ShowValue("7", Vec3(0, 1, 10), ScoreType::Coin);
    EXPECT_EQ(w.gm().extraScoreList.size(), start + 2);
}

// FinishedRewardingMission: the reward is credited with its burst, and the result screen
// follows 2.5 s later, not before.
TEST(GameControllerPaths, MissionRewardCreditsThenFinishedRewardingMissionShowsTheResult) {
    InPlay w;
    CanvasManager& canvas = *w.gm().canvasInstance;
    const int coins = DataSaved::Get_Sum_Coin();
    const int shown = canvas.resultShownCount;
    GameManager::ExtraCoinWithCoinBurstMissionReward(300);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coins + 300);
    EXPECT_EQ(w.gm().thisGameCoin, 300);
    w.Step(2.4f);
    EXPECT_EQ(canvas.resultShownCount, shown);
    w.Step(0.2f);
    EXPECT_EQ(canvas.resultShownCount, shown + 1);
}

}  // namespace

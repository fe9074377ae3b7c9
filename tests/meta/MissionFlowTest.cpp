// Missions in the real scene: the shipped list, the run's flow and the result screen.
#include <gtest/gtest.h>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "meta/Mission.h"
#include "meta/MissionManager.h"
#include "meta/MissionSlotManager.h"
#include "persistence/DataSaved.h"
#include "support/World.h"
#include "ui/CanvasManager.h"

namespace {

TEST(MissionFlow, TwoMissionsPaidAtTheEndOfARunBringTheResultUpOnce) {
    World w;
    w.Step(3.8f);
    MissionManager& missions = *w.gm().missionManagerInstance;
    ASSERT_EQ(missions.slotManagerInstance.size(), 3u);
    GameManager::StartGame();
    w.Step(0.1f);
    // A new player's first two missions: destroy 15 enemies, clear 3 waves.
    for (int i = 0; i < 15; ++i) EventManager::TriggerEvent(CONSTANTS::M_SHOOT_TOTAL);
    for (int i = 0; i < 3; ++i) EventManager::TriggerEvent(CONSTANTS::M_WAVE_CLEARED);
    Mission* first = missions.slotManagerInstance[0]->activeMission.Get();
    Mission* second = missions.slotManagerInstance[1]->activeMission.Get();
    ASSERT_TRUE(first && first->isCompleted);
    ASSERT_TRUE(second && second->isCompleted);
    const int coins = DataSaved::Get_Sum_Coin();
    const int reward = first->rewardAmount + second->rewardAmount;  // slot 0's mission is replaced
    GameManager::SetGameOver();
    w.Step(2.0f);
    GameManager::RejectOrContinueCountdownFinish();
    w.Step(4.6f);  // slide 0.5 s, second payout at 1.35 s, the result 2.5 s after it
    EXPECT_EQ(w.gm().canvasInstance->resultShownCount, 1);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coins + reward);
    EXPECT_EQ(missions.rewardsPaidThisLoad, 2);
    EXPECT_EQ(missions.missionsCompletedThisLoad, 2);
}

}  // namespace

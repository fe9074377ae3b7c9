// The autoplay bot between runs: what it buys on the vehicle page from what it sees there.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "persistence/DataSaved.h"
#include "player/PlayerController.h"
#include "player/Vehicle.h"
#include "player/VehicleInfo.h"
#include "player/VehicleManager.h"
#include "services/AutoplayBot.h"
#include "support/World.h"
#include "world/LevelManager.h"

namespace {

bool StepUntil(World& w, GameState state, float seconds) {
    for (float t = 0.0f; t < seconds; t += World::kFrame) {
        if (GameManager::CurrentState() == state) return true;
        w.Frames(1);
    }
    return GameManager::CurrentState() == state;
}

// A bot's first run, ended at once with no continue left, with this purse and level; then
// whatever it does between runs, until the next run starts.
struct OneBreak : World {
    OneBreak(int level, int coins, int bolts) {
        AutoplayBot& b = bot();
        EXPECT_TRUE(StepUntil(*this, GameState::PlayState, 8.0f));
        EXPECT_EQ(b.runsStarted, 1);
        gm().levelManagerInstance->currentLevel = level;
        DataSaved::Set_Sum_Coin(coins, true);
        DataSaved::Set_Gem(bolts, true);
        gm().continueAmount = 2;
        PlayerController* p = GameManager::Player();
        p->vehicleInstance->ApplyDamage(p->vehicleInstance->currentHP);
        p->PlayerDie();
        EXPECT_TRUE(StepUntil(*this, GameState::MenuState, 60.0f));
        EXPECT_TRUE(StepUntil(*this, GameState::PlayState, 8.0f));
        EXPECT_EQ(b.runsStarted, 2);
    }
    AutoplayBot& bot() { return engine().Module<AutoplayBot>(); }
    VehicleInfo& info(ID id) { return *gm().vehicleManagerInstance->InfoOf(id); }
};

TEST(AutoplayShopping, BuysTheCheapestUpgradeItCanAffordUntilNoneIsLeft) {
    // 700 coins: attack at 200, 230 and 264 (HP costs 600 all along), then 6 coins are left.
    OneBreak w(1, 700, 0);
    EXPECT_EQ(w.bot().upgradesBought, 3);
    EXPECT_EQ(w.info(ID::Tank01).attackLevel, 3);
    EXPECT_EQ(w.info(ID::Tank01).hpLevel, 0);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 700 - 200 - 230 - 264);
    EXPECT_EQ(w.bot().vehiclesUnlocked, 0);
    EXPECT_EQ(w.bot().prestiges, 0);  // far below the requirement
}

// Tank02 asks for level 2 and 20 bolts.
struct UnlockCase {
    int level, bolts;
    bool unlocks;
};
class AutoplayUnlocking : public testing::TestWithParam<UnlockCase> {};

TEST_P(AutoplayUnlocking, UnlocksTheNextVehicleWhenTheLevelAndTheBoltsAllow) {
    const UnlockCase c = GetParam();
    OneBreak w(c.level, 0, c.bolts);
    EXPECT_EQ(w.bot().vehiclesUnlocked, c.unlocks ? 1 : 0);
    EXPECT_EQ(w.info(ID::Tank02).isUnlocked, c.unlocks);
    if (c.unlocks) {
        EXPECT_LE(DataSaved::Get_Sum_Gem(), 5);  // 20 paid, the rest maybe on a charge level
    } else {
        // Spare bolts go on charge levels, but Tank02's price is kept for when it opens.
        EXPECT_GE(DataSaved::Get_Sum_Gem(), 20);
        EXPECT_LT(DataSaved::Get_Sum_Gem(), c.bolts);
    }
}

INSTANTIATE_TEST_SUITE_P(LevelAndBolts, AutoplayUnlocking,
                         testing::Values(UnlockCase{1, 100, false}, UnlockCase{2, 25, true}));

}  // namespace

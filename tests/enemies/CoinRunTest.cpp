// Coins in a real run: destroyed enemies drop pickups that the player's own collider and its
// magnet radar meet, and what is collected is credited to the run and the balance.
#include <gtest/gtest.h>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/CoinController.h"
#include "persistence/DataSaved.h"
#include "player/PlayerController.h"
#include "services/AutoplayBot.h"
#include "support/World.h"

namespace {

struct CoinRun : ::testing::Test {
    World w;
    void SetUp() override {
        w.Step(4.0f);  // the menu
        GameManager::StartGame();
        w.Frames(1);
    }
    Vec3 PlayerAt() { return w.gm().playerInstance->transform().position(); }
    // The pickup the last drop put into play.
    CoinController* Dropped() {
        CoinController* last = nullptr;
        for (auto* list : {&w.gm().coinList, &w.gm().coinBigList, &w.gm().boltList})
            for (const auto& h : *list)
                if (h->activeSelf()) last = h->GetComponent<CoinController>();
        return last;
    }
};

TEST_F(CoinRun, EnemiesTheGunDestroysDropCoinsThatThePlayerDrivesIntoAndTheyAreCredited) {
    int shot = 0;
    EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL, EventListener(&shot, "n", [&shot] { ++shot; }));
    // The tank stays in the middle and fires by itself; coins slide across its row.
    for (int s = 0; s < 60 && GameManager::ThisGameCoin() + GameManager::ThisGameGem() == 0; ++s)
        w.Step(1.0f);
    EXPECT_GT(shot, 0);
    EXPECT_GT(GameManager::ThisGameCoin() + GameManager::ThisGameGem(), 0);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), GameManager::ThisGameCoin());
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), GameManager::ThisGameGem());
}

TEST_F(CoinRun, ACoinDroppedOnThePlayersRowIsCollectedAtOnce) {
    const int before = DataSaved::Get_Sum_Coin() + DataSaved::Get_Sum_Gem();
    GameManager::SpawnCoin(Vec3(PlayerAt().x, 0.4f, PlayerAt().z - 0.5f));
    CoinController* coin = Dropped();
    ASSERT_NE(coin, nullptr);
    w.Frames(3);
    EXPECT_TRUE(coin->isTaken);
    EXPECT_GT(DataSaved::Get_Sum_Coin() + DataSaved::Get_Sum_Gem(), before);
}

TEST_F(CoinRun, TheMagnetRadarPullsAFarCoinIn) {
    w.gm().playerInstance->magnetRadar->SetActive(true);
    const Vec3 p = PlayerAt();
    GameManager::SpawnCoin(Vec3(p.x > 0 ? p.x - 5.0f : p.x + 5.0f, 0.4f, p.z + 3.0f));
    CoinController* coin = Dropped();
    ASSERT_NE(coin, nullptr);
    w.Frames(3);
    EXPECT_TRUE(coin->magnetInstance.WasSet());
    w.Step(0.5f);
    EXPECT_TRUE(coin->isTaken);
    EXPECT_FALSE(coin->gameObject().activeSelf());
}

// The bot plays as a person would (it only touches the screen): it clears waves of the plain
// kinds and drives over their coins, and every pickup it takes is credited and saved.
TEST(AutoplayCoins, TheBotClearsWavesAndItsCoinsAreCredited) {
    World w(World::Options{.seed = 3});
    w.engine().Module<AutoplayBot>();
    int shot = 0, cleared = 0;
    EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL, EventListener(&shot, "n", [&shot] { ++shot; }));
    EventManager::StartListening(CONSTANTS::M_WAVE_CLEARED,
                                 EventListener(&cleared, "n", [&cleared] { ++cleared; }));
    w.Step(50.0f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
    EXPECT_GE(shot, 25);
    EXPECT_GE(cleared, 4);
    EXPECT_GT(GameManager::ThisGameCoin(), 0);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), GameManager::ThisGameCoin());
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), GameManager::ThisGameGem());
}

}  // namespace

// Pickup drops: the cumulative tables, the weighted choice and the self-growing lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameManager.h"
#include "enemies/CoinController.h"
#include "player/PowerUpKinds.h"
#include "support/World.h"

namespace {

// The lambda captures by value because the prefab runs it later, once for each copy made, when
// these parameters are gone. Each power-up template gets the same component, so tests tell slots
// apart by list and not by type.
Prefab Pickup(const std::string& name, bool coin) {
    return Prefab(name, [name, coin](Scene& s) {
        GameObject* g = s.CreateObject(name);
        if (coin)
            g->AddComponent<CoinController>();
        else
            g->AddComponent<PowerUpXPIncrease>();
        return g;
    });
}

// A controller whose scene data holds drop templates and weights, as the scene sets them
// before the controller is created.
struct DropWorld : World {
    explicit DropWorld(std::vector<float> coinWeights, std::vector<float> powerUpWeights)
        : World(Options{1, false}) {
        Scene& scene = engine().scene();
        // The scope stays open to the end of the constructor, so templates and weights are all in
        // place before it closes.
        Scene::BuildScope scope(scene);
        GameManager* g = scene.CreateObject("GameManager")->AddComponent<GameManager>();
        g->coinTemplates = {Pickup("coin", true), Pickup("bigcoin", true), Pickup("bolt", true)};
        for (int i = 0; i < 5; ++i)
            g->powerUpTemplates[static_cast<size_t>(i)] = Pickup("powerup" + std::to_string(i), false);
        g->coinDropProbability = std::move(coinWeights);
        g->powerUpDropProbability = std::move(powerUpWeights);
    }
};

// Weights 0.7 and 0.2 become totals 0.7 and 0.9, and a draw picks the first total strictly above
// it: 0.69 gives kind 0, 0.7 gives kind 1, and 0.9 or more passes both and falls to kind 2.
// Power-ups work alike with totals 0.2, 0.4, 0.6 and 0.8, leaving slot 4 the rest.
TEST(Drops, WeightsBecomeRunningTotals) {
    DropWorld w({0.7f, 0.2f}, {0.2f, 0.2f, 0.2f, 0.2f});
    EXPECT_FLOAT_EQ(w.gm().coinDropProbability[1], 0.9f);
    EXPECT_FLOAT_EQ(w.gm().powerUpDropProbability[3], 0.8f);
    struct {
        float r;
        int kind;
    } coins[] = {{0.0f, 0}, {0.69f, 0}, {0.7f, 1}, {0.89f, 1}, {0.9f, 2}, {0.95f, 2}, {1.0f, 2}};
    for (auto c : coins) EXPECT_EQ(w.gm().CoinKindFor(c.r), c.kind) << "r = " << c.r;
    struct {
        float r;
        int slot;
    } powerUps[] = {{0.1f, 0}, {0.2f, 1}, {0.59f, 2}, {0.7f, 3}, {0.8f, 4}, {0.85f, 4}, {1.0f, 4}};
    for (auto p : powerUps) EXPECT_EQ(w.gm().PowerUpSlotFor(p.r), p.slot) << "r = " << p.r;
}

TEST(Drops, ShortTablesGiveTheMissingItemsNoChance) {
    DropWorld w({0.5f}, {});
    EXPECT_EQ(w.gm().CoinKindFor(0.4f), 0);
    EXPECT_EQ(w.gm().CoinKindFor(0.6f), 2);  // no big-coin weight: straight to the bolt
    // With no weights even a draw of 0 must skip the first four slots, which holds because a total
    // of 0 is not strictly above it.
    EXPECT_EQ(w.gm().PowerUpSlotFor(0.0f), 4);
}

TEST(Drops, ListsStartWithTheCopiesMadeAheadAndGrowByOneOnlyWhenAllAreOut) {
    DropWorld w({1.0f, 0.0f}, {0.25f, 0.25f, 0.25f, 0.25f});
    GameManager& g = w.gm();
    const size_t coins = static_cast<size_t>(GameManager::kCoinsMadeAhead[0]);
    EXPECT_EQ(g.coinList.size(), coins);
    EXPECT_EQ(g.boltList.size(), static_cast<size_t>(GameManager::kCoinsMadeAhead[2]));
    for (const auto& list : g.powerUpLists) EXPECT_EQ(list.size(), static_cast<size_t>(GameManager::kPowerUpsMadeAhead));
    for (const auto& h : g.coinList) EXPECT_FALSE(h->activeSelf());

    // Drops take the copies in list order; the list grows only once every one is out.
    const Vec3 at(2, 0.4f, 10);
    // Two drops more than the copies made ahead: up to n = coins the size stays put, then each
    // drop adds one. Drop n must land at index n - 1, and the size is asserted first because that
    // index is read next.
    for (size_t n = 1; n <= coins + 2; ++n) {
        GameManager::SpawnCoin(at);
        ASSERT_EQ(g.coinList.size(), std::max(coins, n));
        GameObject* coin = g.coinList[n - 1].Get();
        EXPECT_TRUE(coin->activeSelf());
        EXPECT_EQ(coin->GetComponent<CoinController>()->spawnedCount, 1);
        const Vec3 p = coin->transform().position();
        EXPECT_FLOAT_EQ(p.x, 2.0f);
        EXPECT_FLOAT_EQ(p.y, 0.4f);
        // Coins scatter only forward, by 0 to 2 units in z, so a drop at 10 lands between 10 and
        // 12.
        EXPECT_GE(p.z, 10.0f);
        EXPECT_LE(p.z, 12.0f);
    }
    g.coinList[1]->SetActive(false);  // collected: reused before the list grows
    GameManager::SpawnCoin(at);
    EXPECT_EQ(g.coinList.size(), coins + 2);
    // A count of 2 proves that the freed object itself was used again, which the unchanged list
    // size alone would not show.
    EXPECT_EQ(g.coinList[1]->GetComponent<CoinController>()->spawnedCount, 2);
}

// The totals are 0.25, 0.5, 0.75 and 1, so a draw below 1 always finds one of the first four
// slots.
TEST(Drops, PowerUpsScatterFiveUnitsEitherWay) {
    DropWorld w({1.0f, 0.0f}, {0.25f, 0.25f, 0.25f, 0.25f});
    for (int n = 0; n < 40; ++n) GameManager::SpawnPowerUp(Vec3(-1, 0.4f, 20));
    size_t made = 0;
    for (const auto& list : w.gm().powerUpLists) {
        for (const auto& h : list) {
            // Inactive entries are spare copies still waiting in the list, not drops.
            if (!h->activeSelf()) continue;
            ++made;
            const Vec3 p = h->transform().position();
            EXPECT_FLOAT_EQ(p.x, -1.0f);
            EXPECT_GE(p.z, 15.0f);
            EXPECT_LE(p.z, 25.0f);
            EXPECT_EQ(h->GetComponent<PowerUp>()->spawnedCount, 1);
        }
    }
    // The slots are random, so the drops are summed over all lists. With each spawnedCount at 1, a
    // total of 40 means that no drop was lost and no active copy was taken twice.
    EXPECT_EQ(made, 40u);
    for (const auto& h : w.gm().powerUpLists[4]) EXPECT_FALSE(h->activeSelf());  // slot 4 unreachable
    EXPECT_EQ(w.gm().powerUpLists[4].size(), static_cast<size_t>(GameManager::kPowerUpsMadeAhead));
}

}  // namespace

// What play takes from pools made ahead instead of building: a charging enemy's lane
// warning, its own material, its shake; the burst, coin and popup of a kill; a boss-sized
// shower of coins. Counted with the counting allocator where the whole cycle is ours.
#include <gtest/gtest.h>

#include "enemies/EnemyAngry.h"
#include "enemies/EnemyAngryChargeController.h"
#include "platform/render/MeshRenderer.h"
#include "support/AllocCounter.h"
#include "support/EnemyFixture.h"

namespace {

EnemyAngry* TakeAngry(EnemyWorld& w, Vec3 at) {
    Enemy* e = w.TakeEnemy(NormalType::EnemyAngry, at);
    return e ? e->GetComponent<EnemyAngry>() : nullptr;
}

size_t ActiveCoins(EnemyWorld& w) {
    size_t n = 0;
    for (auto* list : {&w.game().coinList, &w.game().coinBigList, &w.game().boltList})
        for (const auto& g : *list)
            if (g && g->activeSelf()) ++n;
    return n;
}

// The charge its first hit starts, the 2 s of shaking and tinting with the warning's runs,
// the rush, then a kill: its burst, its drop and its popup, all shown out.
void ChargeAndKill(EnemyWorld& w, EnemyAngry& angry) {
    angry.ChargeForward();
    w.Step(2.5f);
    angry.ApplyDamage(angry.currentHealth, "all");
    w.Step(4.0f);
}

TEST(WarmPools, AFreshChargingEnemysFirstChargeAndDeathAllocateNothing) {
    EnemyWorld w;
    w.Frames(1);
    EnemyAngry* first = TakeAngry(w, Vec3(-4, 0, 20));
    EnemyAngry* fresh = TakeAngry(w, Vec3(4, 0, 20));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(first, fresh);
    // The fresh one has never charged, yet its warning already exists (asleep).
    EnemyAngryChargeController* warning = fresh->enemyAngryChargeInstance.Get();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->gameObject().activeSelf());

    ChargeAndKill(w, *first);  // what the two share warms: tween blocks, burst buffers
    const size_t coinsBefore = ActiveCoins(w);
    AllocCounter::Scope scope;
    fresh->ChargeForward();
    w.Step(1.0f);
    const bool warningShown = warning->gameObject().activeSelf() && warning->chargeImages[1]->activeSelf();
    const Color tint = fresh->myRenderer->sharedMaterial()->color;
    w.Step(1.5f);
    const bool rushed = fresh->currentEnemySpeed == EnemyAngry::kChargeSpeed;
    fresh->ApplyDamage(fresh->currentHealth, "all");
    const size_t coinsAfterKill = ActiveCoins(w);
    w.Step(4.0f);
    EXPECT_EQ(scope.Allocations(), 0u);

    // And it played as before: the warning on its lane, turning red, the rush, one drop.
    EXPECT_TRUE(warningShown);
    EXPECT_GT(tint.r, tint.g) << "reddening";
    EXPECT_TRUE(rushed);
    EXPECT_EQ(coinsAfterKill, coinsBefore + 1);
    EXPECT_FALSE(fresh->gameObject().activeSelf());
    EXPECT_NE(fresh->myRenderer->sharedMaterial(), first->myRenderer->sharedMaterial())
        << "each tints its own material";
}

TEST(WarmPools, TwoBossSizedCoinShowersAtOnceTakeCoinsMadeAhead) {
    EnemyWorld w;
    w.Frames(1);
    GameManager& gm = w.game();
    const size_t made[3] = {gm.coinList.size(), gm.coinBigList.size(), gm.boltList.size()};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(made[k], static_cast<size_t>(GameManager::kCoinsMadeAhead[k])) << k;
    for (int i = 0; i < 2 * 34; ++i) GameManager::SpawnCoin(Vec3(static_cast<float>(i % 9) - 4.0f, 0.4f, 12.0f));
    w.Frames(2);
    EXPECT_EQ(ActiveCoins(w), 68u);
    EXPECT_EQ(gm.coinList.size(), made[0]);
    EXPECT_EQ(gm.coinBigList.size(), made[1]);
    EXPECT_EQ(gm.boltList.size(), made[2]);
}

}  // namespace

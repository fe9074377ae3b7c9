// The two effect pieces of the power-up family that scene bindings drive: the coin burst and
// the rocket.
#include <gtest/gtest.h>

#include "enemies/CoinController.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "player/PowerUpCoinController.h"
#include "player/RocketController.h"
#include "support/World.h"

TEST(CoinBurst, LetsEachCoinGoWhereItSitsAndGrowsThemInOneAfterAnother) {
    World w(World::Options{.buildScene = false});
    GameObject* bundle = GameObject::Create("CoinBurst");
    bundle->transform().SetPosition(Vec3(2.0f, 0.0f, 10.0f));
    for (int i = 0; i < 3; ++i) {
        GameObject* c = GameObject::Create("Coin", &bundle->transform());
        // The coins sit 0, 1 and 2 units along from a bundle at x = 2, so in the world they are at
        // 2, 3 and 4.
        c->transform().SetLocalPosition(Vec3(static_cast<float>(i), 0.0f, 0.0f));
        c->AddComponent<CoinController>();
        // The coins begin switched off, so finding them active later shows that the reveal did it.
        c->SetActive(false);
    }
    // Added after the coins, because its list is expected to hold all three at once.
    auto* burst = bundle->AddComponent<PowerUpCoinController>();
    ASSERT_EQ(burst->coinList.size(), 3u);
    burst->RevealCoins();
    for (int i = 0; i < 3; ++i) {
        CoinController& c = *burst->coinList[static_cast<size_t>(i)];
        // The coins must leave the bundle: as children they would be flattened with it when it is
        // squashed.
        EXPECT_EQ(c.transform().parent(), nullptr);
        EXPECT_TRUE(c.gameObject().activeSelf());
        EXPECT_FLOAT_EQ(c.transform().position().x, 2.0f + static_cast<float>(i)) << "where it sat";
    }
    w.Frames(2);  // 0.033 s: the first coin is growing, the third has not begun
    EXPECT_GT(burst->coinList[0]->transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(burst->coinList[2]->transform().localScale().x, 0.0f);
    // Long enough for the last coin's later start and its growth to finish.
    w.Step(0.5f);
    for (const auto& c : burst->coinList) EXPECT_FLOAT_EQ(c->transform().localScale().x, 1.0f);
    EXPECT_NEAR(bundle->transform().localScale().y, 0.1f, 1e-4f) << "the bundle squashed flat";
}

TEST(Rocket, ArrivesLightsAndSmokesThenClimbsAwayAndPutsItselfAway) {
    World w(World::Options{.buildScene = false});
    // The rocket hangs under a parent because its positions are local ones, measured from that
    // parent.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* g = GameObject::Create("Rocket", &holder->transform());
    Collider* collider = g->AddComponent<SphereCollider>(1.0f);
    // Off from the start, so that finding it on after the arrival shows the rocket switched it on.
    collider->SetEnabled(false);
    auto* rocket = g->AddComponent<RocketController>();
    auto* flame = GameObject::Create("Flame", &g->transform())->AddComponent<ParticleSystem>();
    auto* smoke = GameObject::Create("Smoke", &g->transform())->AddComponent<ParticleSystem>();
    // Kept from starting by themselves; otherwise a playing flame would say nothing about the
    // rocket.
    flame->main.playOnAwake = smoke->main.playOnAwake = false;
    rocket->rocketParticle = flame;
    rocket->smokeParticle = smoke;

    rocket->RocketArrive();
    // The rocket jumps to its start point at once, ten units back along z, and then flies in to z
    // = 0.
    EXPECT_EQ(g->transform().localPosition(), Vec3(0.0f, 1.0f, -10.0f));
    EXPECT_FALSE(smoke->gameObject().activeSelf());
    // Still on its way at 0.3 s and in place by 0.4 s. The collider stays off in between, so
    // nothing can touch the rocket before it has arrived.
    w.Step(0.3f);
    EXPECT_FALSE(collider->enabled());
    w.Step(0.1f);
    EXPECT_FLOAT_EQ(g->transform().localPosition().z, 0.0f);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(flame->isPlaying());
    EXPECT_FALSE(smoke->gameObject().activeSelf());
    // 0.7 s after the start. Even an arrival as late as 0.4 s would have its smoke by 0.65 s.
    w.Step(0.3f);
    EXPECT_TRUE(smoke->gameObject().activeSelf()) << "smoke 0.25 s after the arrival";

    rocket->RocketFinish();
    // The collider goes off as soon as the finish is called, before the climb begins.
    EXPECT_FALSE(collider->enabled());
    w.Step(0.25f);
    EXPECT_GT(g->transform().localPosition().y, 1.0f) << "climbing";
    w.Step(0.3f);
    EXPECT_FALSE(g->activeSelf());
    // Back at the start point as well as switched off, so it is in position for another arrival.
    EXPECT_EQ(g->transform().localPosition(), Vec3(0.0f, 1.0f, -10.0f));
}

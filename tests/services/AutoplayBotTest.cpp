// The autoplay bot on the real scene: a minute of play, its continue rule and the next run,
// and a dodge. The bot only queues touches; the tests do the killing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/BulletEnemy.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "player/Vehicle.h"
#include "services/AutoplayBot.h"
#include "support/World.h"

namespace {

// Steps until the state is reached or the time runs out; true when reached.
bool StepUntil(World& w, GameState state, float seconds) {
    for (float t = 0.0f; t < seconds; t += World::kFrame) {
        if (GameManager::CurrentState() == state) return true;
        w.Frames(1);
    }
    return GameManager::CurrentState() == state;
}

// What a lethal enemy hit does to the player.
void KillThePlayer() {
    PlayerController* p = GameManager::Player();
    ASSERT_TRUE(p && p->vehicleInstance);
    p->vehicleInstance->ApplyDamage(p->vehicleInstance->currentHP);
    p->PlayerDie();
}

TEST(AutoplayBot, PlaysAMinuteDestroyingEnemiesAndEarningCoins) {
    World w(World::Options{.seed = 3});
    AutoplayBot& bot = w.engine().Module<AutoplayBot>();
    int destroyed = 0;
    EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL,
                                 EventListener(&destroyed, "count", [&destroyed] { ++destroyed; }));
    const Vec3 start = GameManager::Player()->transform().position();
    float leftmost = start.x, rightmost = start.x;
    for (int i = 0; i < 60 * 60; ++i) {
        w.Frames(1);
        const float x = GameManager::Player()->transform().position().x;
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
    }
    EXPECT_EQ(bot.runsStarted, 1);
    EXPECT_GT(destroyed, 0);
    EXPECT_GT(GameManager::ThisGameCoin(), 0);
    // It steered, both ways.
    EXPECT_LT(leftmost, start.x - 1.0f);
    EXPECT_GT(rightmost, start.x + 1.0f);
}

// The tank's x every frame of the first 16 s of a bot's run (the first waves come at about 10 s).
std::vector<float> Trajectory(uint64_t seed) {
    World w(World::Options{.seed = seed});
    w.engine().Module<AutoplayBot>();
    std::vector<float> xs;
    for (int i = 0; i < 16 * 60; ++i) {
        w.Frames(1);
        xs.push_back(GameManager::Player()->transform().position().x);
    }
    return xs;
}

TEST(AutoplayBot, TheSameSeedPlaysTheSameRun) {
    const std::vector<float> a = Trajectory(5);
    EXPECT_EQ(a, Trajectory(5));
    EXPECT_NE(a, Trajectory(6));
}

TEST(AutoplayBot, TakesOneFreeContinueARunThenDeclinesAndPlaysAgain) {
    World w;
    AutoplayBot& bot = w.engine().Module<AutoplayBot>();
    ASSERT_TRUE(StepUntil(w, GameState::PlayState, 8.0f));
    EXPECT_EQ(bot.runsStarted, 1);
    w.Step(1.0f);

    KillThePlayer();
    ASSERT_TRUE(StepUntil(w, GameState::GameOverState, 1.0f));
    ASSERT_TRUE(StepUntil(w, GameState::PlayState, 8.0f)) << "the free continue was not taken";
    EXPECT_EQ(bot.continuesAccepted, 1);
    EXPECT_EQ(GameManager::ContinueAmount(), 1);
    w.Step(3.5f);  // past the invincibility

    // The second continue is declined; from the result screen the bot looks in on the
    // vehicle page, and leaving it reloads the scene (a second result would "play again").
    KillThePlayer();
    ASSERT_TRUE(StepUntil(w, GameState::MenuState, 40.0f));
    EXPECT_EQ(bot.continuesAccepted, 1);
    EXPECT_EQ(bot.continuesDeclined, 1);
    EXPECT_EQ(bot.restartsPressed, 0);
    ASSERT_TRUE(StepUntil(w, GameState::PlayState, 8.0f));
    EXPECT_EQ(bot.runsStarted, 2);
    EXPECT_EQ(GameManager::ContinueAmount(), 0);
    // The bot starts the next run the moment the menu shows, during the tank's drive-in;
    // the tank still reaches its row and keeps it.
    w.Step(2.0f);
    EXPECT_NEAR(GameManager::Player()->transform().position().z, 0.0f, 0.01f);
}

TEST(AutoplayBot, ClosesThePageShownOnReturningBeforeStartingTheRun) {
    World w;
    AutoplayBot& bot = w.engine().Module<AutoplayBot>();
    w.Step(2.0f);
    // An hour in the background: the idle-income page greets the player on return.
    w.engine().SendApplicationFocus(false);
    w.engine().SendApplicationPause(true);
    w.AdvanceClock(3600);
    w.engine().SendApplicationPause(false);
    w.engine().SendApplicationFocus(true);
    bool pageShown = false;
    for (int i = 0; i < 15 * 60 && GameManager::CurrentState() != GameState::PlayState; ++i) {
        w.Frames(1);
        pageShown = pageShown || w.engine().scene().Find("UI_Idle_Income");
    }
    EXPECT_TRUE(pageShown);
    ASSERT_EQ(GameManager::CurrentState(), GameState::PlayState);
    EXPECT_EQ(bot.runsStarted, 1);
}

TEST(AutoplayBot, SteersOutOfTheWayOfAnEnemyBullet) {
    World w;
    w.engine().Module<AutoplayBot>();
    ASSERT_TRUE(StepUntil(w, GameState::PlayState, 8.0f));
    w.Step(1.5f);
    PlayerController& player = *GameManager::Player();
    const int hp = player.vehicleInstance->currentHP;
    for (int shot = 0; shot < 3; ++shot) {
        // Fired straight at the tank from up the screen, 20 units a second.
        GameObject* g = GameObject::Create("EnemyBullet");
        g->SetLayer(CONSTANTS::LAYER_ENEMY_BULLET);
        const float aimX = player.transform().position().x;
        g->transform().SetPosition(Vec3(aimX, 1.0f, 16.0f));
        g->AddComponent<SphereCollider>(0.5f);
        auto* b = g->AddComponent<BulletEnemy>();
        b->damage = 5000;
        b->shootRate = 1.0f;
        // How far the tank is from the shot's line while the shot crosses its row (once past,
        // the bot may go back to where it was).
        float closest = 1e9f;
        while (g->activeSelf() && g->transform().position().z > -4.0f) {
            g->transform().SetPosition(g->transform().position() + Vec3(0, 0, -20.0f * World::kFrame));
            w.Frames(1);
            if (std::fabs(g->transform().position().z - player.transform().position().z) < 1.5f)
                closest = std::min(closest, std::fabs(player.transform().position().x - aimX));
        }
        EXPECT_TRUE(g->activeSelf()) << "shot " << shot << " hit the tank";
        EXPECT_GT(closest, 1.4f) << "shot " << shot;
        Destroy(g);
        w.Step(0.5f);
    }
    EXPECT_EQ(player.vehicleInstance->currentHP, hp);
}

}  // namespace

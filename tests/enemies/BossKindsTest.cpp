// The timetables of the bosses that carry weapons of their own: the charger and its
// warning, the rammer that aims at where the player was, the missile carrier, and the
// laser-grid boss with its escorts. Each is checked step by step in the real scene.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "enemies/BulletEnemyLaserGrid.h"
#include "enemies/EnemyBossAngry.h"
#include "enemies/EnemyBossLazerGrid.h"
#include "enemies/EnemyBossMissiles.h"
#include "enemies/EnemyBossTargetPlayer.h"
#include "enemies/EnemyMissileTargetController.h"
#include "enemies/BossFixture.h"
#include "platform/emitter/ShotController.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "scene/BossScene.h"

namespace {

// Follows four bosses through their attack cycles and checks position, warnings, shots and escorts
// at set moments. Each test takes its boss from the pool through BossWorld, then either walks a
// table of moments or moves the player between steps. A table row advances the world by the
// difference from the row before, so rows must stay in rising time order. Rows often sit just
// before and just after a change, which pins down when it happens.
constexpr float kAny = 1000.0f;  // a coordinate not checked (mid-move)

// Counts starts since the boss was taken, so the expected figures in the tables only grow. An
// index without a controller throws instead of reading past the end.
int Fired(EnemyBoss& b, size_t k) {
    return b.shotControllers.at(k)->startCount();
}

TEST(BossKinds, TheChargerRushesDownTwiceACycleUnderItsWarning) {
    BossWorld w;
    // Take casts to the requested class and gives null on a mismatch, so the mapping is checked
    // first to make such a failure clear.
    ASSERT_EQ(BossKindOf(static_cast<int>(BossType::Boss08)), "EnemyBossAngry");
    auto* boss = w.Take<EnemyBossAngry>(BossType::Boss08);
    ASSERT_NE(boss, nullptr);
    MeshRenderer* look = boss->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    // Red comes on late in the warning and outlasts it: at 4.05 s the warning is gone, but the
    // boss stays red through the charge until it is back at 20.
    const struct {
        float at;
        float z;
        bool warning;
        bool red;
        int fired0, fired1;
    } steps[] = {
        {1.0f, 20, false, false, 0, 0},  {1.6f, 20, false, false, 1, 0},   {2.9f, 20, false, false, 1, 0},
        {3.05f, 20, true, false, 1, 0},  {3.95f, 20, true, true, 1, 0},    {4.05f, kAny, false, true, 1, 0},
        {4.85f, -2, false, true, 1, 0},  {5.75f, -2, false, true, 1, 0},   {6.85f, 20, false, false, 1, 0},
        {7.85f, 20, false, false, 1, 1}, {10.05f, 20, true, false, 1, 1},  {11.25f, 20, true, true, 1, 1},
        {12.15f, -2, false, true, 1, 1}, {13.05f, -2, false, true, 1, 1},  {14.15f, 20, false, false, 1, 1},
        {15.65f, 20, false, false, 2, 1},
    };
    float t = 0.0f;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        // For example, the second row steps 1.6 - 1.0 = 0.6 s.
        w.Step(s.at - t);
        t = s.at;
        if (s.z != kAny) {
            EXPECT_NEAR(boss->transform().position().z, s.z, 0.1f);
        }
        EXPECT_NEAR(boss->transform().position().x, 0.0f, 1e-3f) << "it charges straight down";
        EXPECT_EQ(boss->IsWarning(), s.warning);
        // The colour counts as red once its green part falls below one half.
        EXPECT_EQ(look->material().color.g < 0.5f, s.red) << look->material().color.g;
        EXPECT_EQ(Fired(*boss, 0), s.fired0);
        EXPECT_EQ(Fired(*boss, 1), s.fired1);
    }
    // The table ended at 15.65 s, and 9.55 s more makes 25.2 s.
    w.Step(10.05f - 0.5f);  // 25.2 s: the second round's second warning
    ASSERT_TRUE(boss->IsWarning());
    // Ended in the middle of a warning on purpose, since nothing later in the timetable would then
    // take the warning down.
    boss->DestroyEnemy();
    EXPECT_FALSE(boss->IsWarning()) << "its end takes the warning away";
}

TEST(BossKinds, TheRammerHitsWhereThePlayerWasWhenItStoppedLooking) {
    BossWorld w;
    auto* boss = w.Take<EnemyBossTargetPlayer>(BossType::Boss10);
    ASSERT_NE(boss, nullptr);
    PlayerController* player = GameManager::Player();
    ASSERT_NE(player, nullptr);
    Transform& p = player->transform();
    // Off to the side, so that facing the player differs from facing straight down. From x 0, z 20
    // the direction is (4, 0, -17), and a boss looking straight down would score only about 0.97
    // against the 0.99 asked for below.
    p.SetPosition(Vec3(4, 0, 3));
    w.Step(1.1f);
    EXPECT_EQ(boss->escorts().calls(), 1) << "escort wave 0 at 1 s";
    EXPECT_TRUE(boss->shouldLookAtPlayerTarget);
    w.Step(2.5f);  // 3.6 s
    EXPECT_EQ(Fired(*boss, 0), 1);
    EXPECT_EQ(Fired(*boss, 1), 1);
    const Vec3 toPlayer = glm::normalize(p.position() - boss->transform().position());
    const Vec3 facing = boss->transform().rotation() * Vec3(0, 0, 1);
    EXPECT_GT(glm::dot(facing, toPlayer), 0.99f) << "it faces the player";

    // Moved while the boss is still looking, so the spot it remembers must be this one and not the
    // first.
    p.SetPosition(Vec3(-3, 0, 2));
    w.Step(1.5f);  // 5.1 s: the spot is taken
    EXPECT_FALSE(boss->shouldLookAtPlayerTarget);
    EXPECT_TRUE(boss->IsWarning());
    EXPECT_NEAR(boss->rememberedPlayerPosition.x, -3.0f, 1e-4f);
    // A boss that kept tracking would end at (5, 8); hitting (-3, 2) shows that it uses the
    // remembered spot.
    p.SetPosition(Vec3(5, 0, 8));  // the player moves away after it
    w.Step(1.35f);                 // 6.45 s: not yet
    EXPECT_NEAR(boss->transform().position().z, 20.0f, 1e-3f);
    // The whole ram falls between 6.45 s, when it has not left z 20, and 7.05 s, when it stands on
    // the spot.
    w.Step(0.6f);  // 7.05 s: the ram is over
    EXPECT_NEAR(boss->transform().position().x, -3.0f, 1e-3f);
    EXPECT_NEAR(boss->transform().position().z, 2.0f, 1e-3f);
    w.Step(1.5f);  // 8.55 s: back, and round again
    EXPECT_NEAR(boss->transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(boss->transform().position().z, 20.0f, 1e-3f);
    // 9.55 s, about one second into the new round, just as the first call came one second into the
    // first.
    w.Step(1.0f);
    EXPECT_EQ(boss->escorts().calls(), 2) << "the next round calls its escort again";
}

TEST(BossKinds, TheMissileCarrierFiresEveryLauncherThenSweeps) {
    BossWorld w;
    auto* boss = w.Take<EnemyBossMissiles>(BossType::Boss09);
    ASSERT_NE(boss, nullptr);
    // One marker is expected per launcher, which is where the 4 in the table comes from.
    ASSERT_EQ(boss->missileLaunchers.size(), 4u);
    // Markers that were put away may remain children of the canvas, so only active ones are
    // counted.
    auto markers = [] {
        int n = 0;
        for (Transform* t : GameManager::WorldCanvas()->transform().children())
            if (t->gameObject().activeSelf() && t->gameObject().GetComponent<EnemyMissileTargetController>()) ++n;
        return n;
    };
    // The launchers fire at about 1 s and the gun at about 4 s, then the boss swings to -5,
    // through 0 to 5 and back, one second a leg. The four markers at 9.05 s show the cycle
    // repeating after 8 s.
    const struct {
        float at;
        float x, z;
        int markers;  // ground markers of missiles on their way (-1: not checked)
        int fired0;
    } steps[] = {{0.95f, 0, kAny, 0, 0}, {1.05f, 0, 18, 4, 0}, {3.95f, 0, 18, -1, 0}, {4.05f, kAny, 18, -1, 1},
                 {5.0f, -5, 18, 0, 1},     {6.0f, 0, 18, 0, 1},  {7.0f, 5, 18, 0, 1},   {8.0f, 0, 18, 0, 1},
                 {9.05f, 0, 18, 4, 1}};
    float t = 0.0f;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        w.Step(s.at - t);
        t = s.at;
        const Vec3 at = boss->transform().position();
        if (s.x != kAny) {
            EXPECT_NEAR(at.x, s.x, 0.1f);
        }
        if (s.z != kAny) {
            EXPECT_NEAR(at.z, s.z, 0.1f);
        }
        // Rows with -1 fall while missiles may be landing one after another, so no exact count is
        // asked there.
        if (s.markers >= 0) {
            EXPECT_EQ(markers(), s.markers);
        }
        EXPECT_EQ(Fired(*boss, 0), s.fired0);
    }
}

TEST(BossKinds, TheGridBossFencesTheFieldTwiceACycleAndPutsTheGridAwayWhenItGoes) {
    BossWorld w;
    auto* boss = w.Take<EnemyBossLazerGrid>(BossType::Boss11);
    ASSERT_NE(boss, nullptr);
    // The grid is looked up only after these frames. They run before t starts counting, so the
    // real age of the boss is two frames more than each row's time.
    w.Frames(2);
    BulletEnemyLaserGrid* grid = boss->laserGrid.Get();
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(grid->bulletChildren.empty());
    // One bar stands for the whole grid in the checks below.
    BulletEnemyLaserGridChildren& bar = *grid->bulletChildren[0];
    // The bar burns from about 5.3 s and again from about 13.7 s. Each attack brings two escort
    // calls, one while the bar is live and one after it has gone out.
    const struct {
        float at;
        bool live;
        int escorts;
        int fired0, fired1;
    } steps[] = {{1.05f, false, 0, 1, 0},  {5.0f, false, 0, 1, 0},  {5.3f, true, 0, 1, 0},   {5.6f, true, 1, 1, 0},
                 {6.6f, false, 1, 1, 0},   {7.6f, false, 2, 1, 0},  {9.6f, false, 2, 1, 1},  {13.5f, false, 2, 1, 1},
                 {13.7f, true, 2, 1, 1},   {14.1f, true, 3, 1, 1},  {16.1f, false, 4, 1, 1}, {19.4f, false, 4, 1, 1},
                 {20.6f, false, 4, 2, 1}};
    float t = 0.0f;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        w.Step(s.at - t);
        t = s.at;
        EXPECT_NEAR(boss->transform().position().x, 0.0f, 1e-3f) << "it holds the middle";
        EXPECT_EQ(bar.IsLive(), s.live);
        EXPECT_EQ(boss->escorts().calls(), s.escorts);
        EXPECT_EQ(Fired(*boss, 0), s.fired0);
        EXPECT_EQ(Fired(*boss, 1), s.fired1);
    }
    // The last row was at 20.6 s, so 4.4 s more makes 25 s.
    w.Step(5.0f - 0.6f);  // 25 s: the round's first attack is burning
    ASSERT_TRUE(bar.IsLive());
    BossWorld::Kill(*boss);
    // Checked without a step in between: the grid must go in the same call that kills the boss.
    EXPECT_FALSE(grid->gameObject().activeSelf()) << "no bar burns on after the boss";
    // Gives any attack step still pending time to run, which must not bring the grid back.
    w.Step(2.0f);
    EXPECT_FALSE(grid->gameObject().activeSelf());
}

}  // namespace

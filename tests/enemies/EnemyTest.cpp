// The enemy base: level-scaled HP, hittable only inside the detector, hits on entry and at
// the bullet's repeat rate, the first hit, destruction reported once, drops and the
// disabler volume.
#include <gtest/gtest.h>

#include "enemies/CoinController.h"
#include "enemies/EnemyNormal.h"
#include "enemies/ExtraScoreController.h"
#include "player/HealthBarController.h"
#include "support/EnemyFixture.h"
#include "world/EnemyWaveManager.h"

namespace {

// Levels pair up: level / 2 in whole numbers gives the count of increases, each worth three
// quarters of the base. The fraction is dropped after multiplying, not per increase: 333 at level
// 4 gains 499.5, cut to 499, for 832, where cutting each 249.75 first would give 831.
TEST(EnemyLevelScaling, ThreeQuartersOfTheBaseEverySecondLevel) {
    struct {
        int level;
        int base1000;
        int base333;
    } table[] = {
        {0, 1000, 333}, {1, 1000, 333},  {2, 1750, 582},   {3, 1750, 582},    {4, 2500, 832},
        {5, 2500, 832}, {7, 3250, 1082}, {10, 4750, 1581}, {40, 16000, 5328},
    };
    for (const auto& row : table) {
        EXPECT_EQ(Enemy::ScaleByLevel(1000, row.level), row.base1000) << "level " << row.level;
        EXPECT_EQ(Enemy::ScaleByLevel(333, row.level), row.base333) << "level " << row.level;
    }
}

// Far levels (a save may hold up to the level guard of 1,000,000) saturate instead of
// overflowing the int they are kept in.
TEST(EnemyLevelScaling, FarLevelsSaturateAtTheIntRange) {
    // The first two rows still fit: 1000 at level 5000 gains 2500 times 750, giving 1876000. At
    // 60000 and level 95500 the sum is 2148810000, just past the int maximum, so it is held there.
    // A negative base stops at the minimum, and zero stays zero at any level.
    struct Row {
        int base, level, expected;
    } rows[] = {{1000, 5000, 1876000},          {1000, 1000000, 375001000},       {60000, 95500, INT32_MAX},
                {60000, 1000000, INT32_MAX},    {2147483000, 2, INT32_MAX},       {-60000, 1000000, INT32_MIN},
                {0, 1000000, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(Enemy::ScaleByLevel(r.base, r.level), r.expected) << r.base << " at level " << r.level;
}

TEST(EnemyLevelScaling, AnEnemyTakesTheLevelCurrentWhenItComesOutOfItsPool) {
    EnemyWorld w;
    w.Frames(1);
    const int levels[] = {1, 2, 3, 4, 5, 7, 40};
    for (int level : levels) {
        // The level has to be set before the enemy is taken, because its HP is worked out at that
        // moment.
        w.level->currentLevel = level;
        Enemy* e = w.TakeEnemy(NormalType::Enemy01);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->enemyHP, Enemy::ScaleByLevel(e->maxHealth, level));
        EXPECT_EQ(e->currentHealth, e->enemyHP);
        EXPECT_FALSE(e->shootable);
        // Puts the enemy back so that the next pass can take it again. HP must then be scaled from
        // maxHealth afresh; scaling the previous enemyHP would compound the levels.
        e->gameObject().SetActive(false);
    }
}

// Starts each test with one enemy at z 30 and no detector volume, so a test that wants hits has to
// add the detector itself and run fixed steps until the enemy becomes shootable.
struct Detection : ::testing::Test {
    EnemyWorld w;
    Enemy* enemy = nullptr;
    void SetUp() override {
        w.Frames(1);
        enemy = w.TakeEnemy(NormalType::Enemy01, Vec3(0, 0, 30));
    }
    // Counts active entries of the shared score popup list, which serves as a witness of whether a
    // hit was shown.
    size_t PopupsShown() {
        size_t n = 0;
        for (const auto& p : w.game().extraScoreList)
            if (p->gameObject().activeSelf()) ++n;
        return n;
    }
};

// The bullet is placed at the enemy and given ten steps, so being unhittable is the reason nothing
// happens. Health, first-shot flag, popup, bar and the bullet's own hit callback must all stay
// untouched.
TEST_F(Detection, ABulletOutsideTheDetectorDoesNothing) {
    TestBullet* b = w.Bullet(Vec3(0, 1, 30), 300);
    w.FixedSteps(10);
    EXPECT_EQ(b->afterHits, 0);
    EXPECT_EQ(enemy->currentHealth, enemy->enemyHP);
    EXPECT_FALSE(enemy->firstShot);
    EXPECT_EQ(PopupsShown(), 0u);
    EXPECT_FALSE(enemy->healthBarInstance->gameObject().activeSelf());
}

TEST_F(Detection, InsideTheDetectorHitsCountAndLeavingItStopsThem) {
    GameObject* detector = w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 0), 20.0f);
    enemy->transform().SetPosition(Vec3(0, 0, 5));
    // Moving the transform alone is not enough: shootable is expected to change once physics steps
    // have seen the new position.
    w.FixedSteps(2);
    ASSERT_TRUE(enemy->shootable);

    w.Bullet(Vec3(0, 1, 5), 300);
    w.FixedSteps(2);
    EXPECT_EQ(enemy->currentHealth, enemy->enemyHP - 300);
    EXPECT_TRUE(enemy->healthBarInstance->gameObject().activeSelf());
    // The bar shows the fraction of health left, measured against the level-scaled enemyHP. With
    // 1000 HP, a hit of 300 would leave it at 0.7.
    EXPECT_FLOAT_EQ(enemy->healthBarInstance->progress, 1.0f - 300.0f / static_cast<float>(enemy->enemyHP));
    EXPECT_EQ(PopupsShown(), 1u);

    // Out of the zone: a new bullet finds it unhittable.
    enemy->transform().SetPosition(Vec3(0, 0, 40));
    w.FixedSteps(2);
    EXPECT_FALSE(enemy->shootable);
    const int before = enemy->currentHealth;
    TestBullet* late = w.Bullet(Vec3(0, 1, 40), 300);
    w.FixedSteps(10);
    EXPECT_EQ(late->afterHits, 0);
    EXPECT_EQ(enemy->currentHealth, before);
    (void)detector;
}

TEST_F(Detection, AStayingBulletHitsOnEntryThenOncePerItsRate) {
    w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 30), 20.0f);
    w.FixedSteps(2);
    ASSERT_TRUE(enemy->shootable);
    // 0.09 s is reached on the fifth 0.02 s step of contact after the entry.
    TestBullet* laser = w.Bullet(Vec3(0, 1, 30), 10, 0.09f, CONSTANTS::LAYER_SHIELD_BULLETS);
    // The counts follow from the contact steps: step 1 is the entry hit, steps 2 to 5 add none,
    // and step 6 is the fifth after entry. The next 25 steps add five more hits, for seven in all
    // and 70 damage.
    w.FixedSteps(1);
    EXPECT_EQ(laser->afterHits, 1);
    w.FixedSteps(4);
    EXPECT_EQ(laser->afterHits, 1);
    w.FixedSteps(1);
    EXPECT_EQ(laser->afterHits, 2);
    w.FixedSteps(25);
    EXPECT_EQ(laser->afterHits, 7);
    EXPECT_EQ(enemy->currentHealth, enemy->enemyHP - 70);
}

// The first bullet restores full health before its own damage counts, so 400 lost to a ram and
// then 100 to a bullet leaves enemyHP - 100, not enemyHP - 500. The ram also leaves the health bar
// hidden.
TEST_F(Detection, ARamBeforeTheFirstBulletIsForgottenByIt) {
    w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 30), 20.0f);
    w.FixedSteps(2);
    enemy->ApplyDamage(400, "4");  // the player drove into it
    EXPECT_EQ(enemy->currentHealth, enemy->enemyHP - 400);
    EXPECT_FALSE(enemy->healthBarInstance->gameObject().activeSelf());
    // A repeat rate of ten seconds rules out a second hit, so the result shows the entry hit
    // alone.
    w.Bullet(Vec3(0, 1, 30), 100, 10.0f);
    w.FixedSteps(1);
    EXPECT_EQ(enemy->currentHealth, enemy->enemyHP - 100);
}

struct Destruction : ::testing::Test {
    EnemyWorld w;
    EnemyWaveManager* wave = nullptr;
    int shootTotal = 0;
    void SetUp() override {
        w.Frames(1);
        wave = GameObject::Create("wave")->AddComponent<EnemyWaveManager>();
        // Two enemies make up the wave, so the first destruction leaves it open and the second
        // clears it.
        wave->numberOfEnemy = 2;
        EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL,
                                     EventListener(this, "count", [this] { ++shootTotal; }));
    }
    // Links the enemy to the wave by hand, as the pool is asked for it directly. The link must be
    // set before the enemy is destroyed, since that is when the wave's counter is raised.
    Enemy* FromWave(Vec3 at) {
        Enemy* e = w.TakeEnemy(NormalType::Enemy02, at);
        e->waveParentInstance = wave;
        return e;
    }
    // Adds up all three pickup lists, because a drop that is not a power-up can be taken from any
    // of them.
    size_t ActiveCoins() {
        size_t n = 0;
        for (auto* list : {&w.game().coinList, &w.game().coinBigList, &w.game().boltList})
            for (const auto& g : *list)
                if (g->activeSelf()) ++n;
        return n;
    }
};

TEST_F(Destruction, IsReportedToItsWaveOnceWithOneDrop) {
    Enemy* e = FromWave(Vec3(2, 0, 12));
    e->powerUpDropProbability = 0.0f;
    e->ApplyDamage(e->currentHealth, "all");
    EXPECT_TRUE(e->destroyed);
    EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_EQ(wave->numberOfChildrenEnemyDestroyed, 1);
    EXPECT_EQ(w.game().currentScore, e->scoreValue);
    EXPECT_EQ(shootTotal, 1);
    EXPECT_EQ(ActiveCoins(), 1u);

    // More damage in the same life: the bar and popup only, no second report.
    e->ApplyDamage(500, "5");
    // Calling the destruction directly as well shows that the guard against a second report also
    // holds there, not just on the path through damage.
    e->DestroyEnemy();
    EXPECT_EQ(wave->numberOfChildrenEnemyDestroyed, 1);
    EXPECT_EQ(shootTotal, 1);
    EXPECT_EQ(ActiveCoins(), 1u);

    // The second enemy clears the wave.
    int cleared = 0;
    EventManager::StartListening(CONSTANTS::M_WAVE_CLEARED,
                                 EventListener(&cleared, "count", [&cleared] { ++cleared; }));
    Enemy* second = FromWave(Vec3(-2, 0, 12));
    // One point more than the remaining health: damage beyond zero must destroy just as an exact
    // amount does.
    second->ApplyDamage(second->currentHealth + 1, "x");
    EXPECT_EQ(wave->numberOfChildrenEnemyDestroyed, 2);
    EXPECT_EQ(cleared, 1);
}

// The two extremes remove the randomness: at chance 0 all 20 drops must be coins, at chance 1 all
// 20 must be power-ups.
TEST_F(Destruction, TheDropIsACoinOrAPowerUpByTheTemplateChance) {
    for (float chance : {0.0f, 1.0f}) {
        int coins = 0, powerUps = 0;
        for (int i = 0; i < 20; ++i) {
            // Earlier drops stay active through the loop, so each round compares the count before
            // and after its own destruction. A plain total would count the same pickups again.
            const size_t coinsBefore = ActiveCoins();
            size_t powerUpsBefore = 0;
            for (const auto& list : w.game().powerUpLists)
                for (const auto& g : list) powerUpsBefore += g->activeSelf() ? 1 : 0;
            Enemy* e = w.TakeEnemy(NormalType::Enemy03, Vec3(0, 0, 14));
            e->powerUpDropProbability = chance;
            e->DestroyEnemy();
            size_t powerUpsAfter = 0;
            for (const auto& list : w.game().powerUpLists)
                for (const auto& g : list) powerUpsAfter += g->activeSelf() ? 1 : 0;
            coins += static_cast<int>(ActiveCoins() - coinsBefore);
            powerUps += static_cast<int>(powerUpsAfter - powerUpsBefore);
        }
        EXPECT_EQ(coins, chance == 0.0f ? 20 : 0) << "chance " << chance;
        EXPECT_EQ(powerUps, chance == 0.0f ? 0 : 20) << "chance " << chance;
    }
}

TEST_F(Destruction, TheCoinDropsAtPickupHeightWhereTheEnemyWas) {
    Enemy* e = w.TakeEnemy(NormalType::Enemy01, Vec3(3, 0, 15));
    e->powerUpDropProbability = 0.0f;
    e->DestroyEnemy();
    GameObject* coin = nullptr;
    for (auto* list : {&w.game().coinList, &w.game().coinBigList, &w.game().boltList})
        for (const auto& g : *list)
            if (g->activeSelf()) coin = g.Get();
    ASSERT_NE(coin, nullptr);
    EXPECT_FLOAT_EQ(coin->transform().position().x, 3.0f);
    EXPECT_FLOAT_EQ(coin->transform().position().y, 0.4f);
    // The drop may land up to 2 units further along z than the enemy, so z is checked as a range
    // while x and the height are exact.
    EXPECT_GE(coin->transform().position().z, 15.0f);
    EXPECT_LE(coin->transform().position().z, 17.0f);
}

// Leaving through the disabler is not a kill: the enemy is deactivated, but destroyed stays false
// and the wave, the shot total and the drops are unaffected.
TEST_F(Destruction, TheDisablerRemovesItSilently) {
    Enemy* e = FromWave(Vec3(0, 0, -20));
    w.Volume("disabler", CONSTANTS::LAYER_ENEMY_TRIGGER_DISABLER, Vec3(0, 0, -20), 6.0f);
    w.FixedSteps(2);
    EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_FALSE(e->destroyed);
    EXPECT_EQ(wave->numberOfChildrenEnemyDestroyed, 0);
    EXPECT_EQ(shootTotal, 0);
    EXPECT_EQ(ActiveCoins(), 0u);
}

TEST(EnemyLives, APooledEnemyStartsEachLifeAfresh) {
    EnemyWorld w;
    w.Frames(1);
    Enemy* e = w.TakeEnemy(NormalType::Enemy04);
    HealthBarController* bar = e->healthBarInstance.Get();
    ASSERT_NE(bar, nullptr);  // made with the enemy, hidden until the first hit
    // The bar hangs under the world canvas, not under the enemy, so deactivating the enemy does
    // not hide it. Destruction has to do that itself, which is checked below.
    EXPECT_EQ(bar->transform().parent(), &GameManager::WorldCanvas()->transform());
    // Imitates a life in which the enemy was already hit, leaving state that the next life must
    // clear.
    e->firstShot = true;
    bar->gameObject().SetActive(true);
    e->DestroyEnemy();
    EXPECT_FALSE(bar->gameObject().activeSelf());

    Enemy* again = w.TakeEnemy(NormalType::Enemy04);
    ASSERT_EQ(again, e);  // the first free object of the pool
    EXPECT_FALSE(again->destroyed);
    EXPECT_FALSE(again->firstShot);
    EXPECT_EQ(again->currentHealth, again->enemyHP);
    EXPECT_EQ(again->healthBarInstance.Get(), bar);  // the same bar, reused
}

TEST(EnemyMotion, DriftsDownTheScreenAndFliesDownIntoItsSlot) {
    EnemyWorld w;
    w.Frames(1);
    Enemy* e = w.TakeEnemy(NormalType::Enemy01);
    // Sets the drift speed by hand, so the expected travel is simply enemySpeed times the one
    // second stepped below.
    e->currentEnemySpeed = e->enemySpeed;
    // With the second argument true the enemy starts 20 units above its slot and descends in y
    // while z keeps drifting, so both movements are checked after the same second.
    e->SetInitialPosition(Vec3(1, 0, 30), true);
    EXPECT_FLOAT_EQ(e->transform().position().y, 20.0f);
    w.Step(1.0f);
    const Vec3 p = e->transform().position();
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);  // landed after 0.75 s
    EXPECT_NEAR(p.z, 30.0f - e->enemySpeed * 1.0f, 0.15f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    HealthBarController* bar = e->healthBarInstance.Get();
    // Compared with the enemy's actual z, not the predicted one, so the tolerance can be far
    // tighter than the one for the drift.
    EXPECT_NEAR(bar->transform().position().z, p.z + e->healthBarOffset.z, 1e-4f);
}

}  // namespace

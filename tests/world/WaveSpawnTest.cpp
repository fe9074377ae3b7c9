// The three wave kinds placing enemies from the pools, and counting them down to the clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "platform/Log.h"
#include "support/World.h"
#include "world/EnemyBossWaveManager.h"
#include "world/EnemyWaveManager.h"
#include "world/EnemyWaveSnakesManager.h"
#include "world/WorldFixtures.h"

namespace {

// A world with its full scene, in which the pools the waves draw from are replaced by pools of
// recording test enemies. EnemyEmpty is not replaced, so placeholders come from the scene's own
// pool. The order matters: UsePool writes through GameManager::instance, which the scene has to
// provide first.
struct WaveWorld : World {
    explicit WaveWorld(uint64_t seed = 1) : World(Options{seed}) {
        Step(3.8f);  // past the splash
        UsePool(NormalType::Enemy01, MakePool(EnemyTemplate<TestEnemy>("Enemy01")));
        UsePool(NormalType::EnemyShoot, MakePool(EnemyTemplate<TestEnemy>("EnemyShoot")));
        UsePool(NormalType::EnemyGalaga, MakePool(EnemyTemplate<TestGalaga>("EnemyGalaga")));
        // One object is enough for the boss, while the other pools start with MakePool's default
        // of 20 and may grow.
        UsePool(BossType::Boss03, MakePool(EnemyTemplate<TestEnemy>("Boss03"), 1));
        EventManager::StartListening(CONSTANTS::M_WAVE_CLEARED,
                                     EventListener(this, "cleared", [this] { ++cleared; }));
    }
    MasterPoolManager* pools() { return gm().masterPoolManagerInstance.Get(); }
    // Counts the M_WAVE_CLEARED events from all waves in this world, not from one particular wave.
    int cleared = 0;
};

// The two lists run in parallel: amounts[i] belongs to types[i]. The first type also fills the
// slots left over, so its amount can be 0, and an empty amounts list gives it the whole wave.
WaveDef NormalWave(int slots, std::vector<NormalType> types, std::vector<int> amounts) {
    WaveDef d = RowWave("test", WaveKind::Normal, slots);
    d.enemyType = std::move(types);
    d.enemyTypeToSpawnAmount = std::move(amounts);
    return d;
}

TEST(NormalWave, AmountsGoToRandomSlotsAndTheFirstKindFillsTheRest) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // Each seed gets a fresh world, so enemies placed in one round cannot affect the next, and
        // the split has to hold for different random placements.
        WaveWorld w(seed);
        auto* wave = BuildWave<EnemyWaveManager>(
            NormalWave(12, {NormalType::Enemy01, NormalType::EnemyShoot}, {0, 3}));
        ASSERT_NE(wave, nullptr);
        // Normal waves count their enemies while spawning, so the instance starts at zero.
        EXPECT_EQ(wave->numberOfEnemy, 0);
        EXPECT_FLOAT_EQ(wave->SpawnEnemy(w.pools(), false), 2.0f) << "a delay of 0 in the template means 2 s";

        int shooters = 0, plain = 0;
        std::set<GameObject*> distinct;
        const auto occupants = Occupants(*wave);
        for (size_t i = 0; i < occupants.size(); ++i) {
            GameObject* e = occupants[i];
            ASSERT_NE(e, nullptr) << "slot " << i << " left free";
            distinct.insert(e);
            (e->name() == "EnemyShoot" ? shooters : plain)++;
            auto* enemy = e->GetComponent<TestEnemy>();
            EXPECT_EQ(enemy->waveParentInstance.Get(), wave);
            EXPECT_EQ(e->transform().parent(), &wave->transform());
            // Both positions are local: the enemy is a child of the wave, so the slot's local
            // position can be used for it unchanged.
            EXPECT_EQ(enemy->placedAt, wave->enemySpawnerLocation[i]->transform().localPosition());
            EXPECT_FALSE(enemy->flewDown);
            EXPECT_TRUE(e->activeSelf());
        }
        EXPECT_EQ(shooters, 3) << "seed " << seed;
        EXPECT_EQ(plain, 9) << "seed " << seed;
        // The set drops duplicates, so 12 entries prove that no pooled object was put into two
        // slots.
        EXPECT_EQ(distinct.size(), 12u);
        EXPECT_EQ(wave->numberOfEnemy, 12);
    }
}

TEST(NormalWave, PlaceholdersTakeSlotsButAreNeitherPlacedNorCounted) {
    WaveWorld w;
    auto* wave =
        BuildWave<EnemyWaveManager>(NormalWave(12, {NormalType::Enemy01, NormalType::EnemyEmpty}, {0, 2}));
    wave->extraScoreWhenWaveCleared = 100;
    wave->SpawnEnemy(w.pools(), true);
    // Twelve slots less two placeholders leave ten enemies. Counting the placeholders would keep
    // the wave from clearing, since nothing destroys them.
    EXPECT_EQ(wave->numberOfEnemy, 10);

    std::vector<TestEnemy*> enemies;
    int placeholders = 0;
    for (GameObject* e : Occupants(*wave)) {
        ASSERT_NE(e, nullptr);
        if (e->name() == "EnemyEmpty") {
            ++placeholders;
            // RowWave gives its slots a z of 1, 2 or 3, so no slot lies at the origin and a
            // placeholder found there was not moved to its slot.
            EXPECT_EQ(e->transform().localPosition(), Vec3(0, 0, 0)) << "a placeholder is not positioned";
        } else {
            enemies.push_back(e->GetComponent<TestEnemy>());
            EXPECT_TRUE(enemies.back()->flewDown) << "summoned waves fly their enemies down";
        }
    }
    EXPECT_EQ(placeholders, 2);
    ASSERT_EQ(enemies.size(), 10u);

    // Score and charge are compared as differences, so their starting values do not matter.
    const int scoreBefore = w.gm().currentScore;
    const int chargeBefore = w.gm().currentCharge;
    // Nine of ten are destroyed first, to show that neither the event nor the charge comes early.
    for (size_t i = 0; i < 9; ++i) enemies[i]->Kill(10);
    EXPECT_EQ(w.cleared, 0);
    EXPECT_EQ(w.gm().currentCharge, chargeBefore);
    enemies[9]->Kill(10);
    EXPECT_EQ(w.cleared, 1) << "cleared on the tenth destruction";
    EXPECT_EQ(w.gm().currentCharge, chargeBefore + 10);
    // Ten kills of 10 points each plus the wave's extra 100 add up to 200.
    EXPECT_EQ(w.gm().currentScore, scoreBefore + 10 * 10 + 100);
    EXPECT_EQ(wave->numberOfChildrenEnemyDestroyed, 10);
}

TEST(NormalWave, ClearIsReportedOnceOnTheDestructionThatMakesTheCountsMeet) {
    WaveWorld w;
    // With no amounts given, Enemy01 fills all three slots.
    auto* wave = BuildWave<EnemyWaveManager>(NormalWave(3, {NormalType::Enemy01}, {}));
    wave->SpawnEnemy(w.pools(), false);
    const int charge = w.gm().currentCharge;
    // These three reports bring the destroyed count to 3 of 3 and clear the wave; the direct call
    // that follows is a fourth report.
    for (GameObject* e : Occupants(*wave)) e->GetComponent<TestEnemy>()->Kill();
    // A destruction reported past the count (an enemy reporting twice) clears nothing more.
    wave->EnemyGotDestroyed(10, Vec3(0, 0, 0));
    EXPECT_EQ(w.cleared, 1);
    // The charge is checked as well as the event, since a second clear would add another 10.
    EXPECT_EQ(w.gm().currentCharge, charge + 10);
}

TEST(NormalWave, KindsWithoutATemplateLeaveTheirSlotsFreeAndAreNotAwaited) {
    WaveWorld w;
    // A scene that forgot a kind's pool (a wiring mistake the scene's own check reports).
    UsePool(NormalType::EnemyBomb, nullptr);
    auto* wave =
        BuildWave<EnemyWaveManager>(NormalWave(6, {NormalType::EnemyBomb, NormalType::Enemy01}, {0, 2}));
    wave->SpawnEnemy(w.pools(), false);
    const auto occupants = Occupants(*wave);
    // Two slots go to Enemy01 and the other four would be filled by the first kind, EnemyBomb,
    // which has no pool.
    EXPECT_EQ(std::count(occupants.begin(), occupants.end(), nullptr), 4);
    // Only enemies really placed are counted; waiting for six would mean that the wave never
    // clears.
    EXPECT_EQ(wave->numberOfEnemy, 2);

    // No pools at all (a scene without the lookup): nothing happens, the delay still comes back.
    auto* lonely = BuildWave<EnemyWaveManager>(NormalWave(4, {NormalType::Enemy01}, {}));
    lonely->delayNextWave = 3.5f;
    // The wave's own delay is returned unchanged because it is not 0, the value that stands for 2
    // s.
    EXPECT_FLOAT_EQ(lonely->SpawnEnemy(nullptr, false), 3.5f);
    EXPECT_EQ(lonely->numberOfEnemy, 0);
}

TEST(NormalWave, AmountsBeyondTheSlotsStopWhenTheWaveIsFull) {
    // Content checks refuse such a wave; built by hand it must still not hang the game.
    WaveWorld w;
    // Nine shooters are asked for and only four slots exist, so placing has to end when no slot is
    // free, not when the amount is used up.
    auto* wave =
        BuildWave<EnemyWaveManager>(NormalWave(4, {NormalType::Enemy01, NormalType::EnemyShoot}, {0, 9}));
    wave->SpawnEnemy(w.pools(), false);
    for (GameObject* e : Occupants(*wave)) EXPECT_EQ(e->name(), "EnemyShoot");
    EXPECT_EQ(wave->numberOfEnemy, 4);
}

TEST(NormalWave, AnExhaustedPoolThatMayNotGrowPlacesNothingMore) {
    WaveWorld w;
    // The pool holds three objects and may not grow, so five slots end up with three enemies and
    // two gaps.
    UsePool(NormalType::Enemy02, MakePool(EnemyTemplate<TestEnemy>("Enemy02"), 3, false));
    auto* wave = BuildWave<EnemyWaveManager>(NormalWave(5, {NormalType::Enemy02}, {}));
    wave->SpawnEnemy(w.pools(), false);
    const auto occupants = Occupants(*wave);
    EXPECT_EQ(std::count(occupants.begin(), occupants.end(), nullptr), 2);
    // The count follows what the pool delivered, so three kills can still clear the wave.
    EXPECT_EQ(wave->numberOfEnemy, 3);
}

TEST(SnakeWave, EnemiesSetOffInSlotOrderAFifthOfASecondApart) {
    WaveWorld w;
    // The capture has to exist before the spawn, as the message is logged during it.
    LogCapture log;
    WaveDef def = RowWave("snake", WaveKind::Snake, 4);
    def.enemyType = {NormalType::EnemyGalaga};
    // The count of 3 differs from the four slots on purpose, which shows that a snake wave keeps
    // the definition's number and does not count what it places.
    def.numberOfEnemy = 3;
    auto* wave = BuildWave<EnemyWaveSnakesManager>(def);
    wave->SpawnEnemy(w.pools(), false);
    EXPECT_TRUE(log.Contains("spawning galaga "));
    EXPECT_EQ(wave->numberOfEnemy, 3) << "the snake wave adds none";
    const auto occupants = Occupants(*wave);
    for (size_t i = 0; i < occupants.size(); ++i) {
        auto* g = occupants[i]->GetComponent<TestGalaga>();
        // Slots 0 to 3 get delays of 0, 0.2, 0.4 and 0.6 s.
        EXPECT_FLOAT_EQ(g->startDelay, 0.2f * static_cast<float>(i));
        EXPECT_EQ(g->waveParentInstance.Get(), wave);
        EXPECT_EQ(occupants[i]->transform().localPosition(), def.slots[i]);
    }
    // The clear waits for the template's count, once.
    for (GameObject* e : occupants) e->GetComponent<TestGalaga>()->Kill();
    EXPECT_EQ(w.cleared, 1);
}

TEST(WaveReuse, AFinishedInstanceIsResetAndSpawnedAgainABusyOneIsNot) {
    WaveWorld w;
    // One template is used for all the calls below, because the test is about which of its
    // instances comes back. Three slots with one placeholder leave two enemies to count.
    const WaveTemplate t =
        MakeWaveTemplate(NormalWave(3, {NormalType::Enemy01, NormalType::EnemyEmpty}, {0, 1}));
    GameObject* first = WaveManager::TakeInstance(t.prefab);
    ASSERT_NE(first, nullptr);
    auto* wave = first->GetComponent<EnemyWaveManager>();
    wave->extraScoreWhenWaveCleared = 100;
    wave->SpawnEnemy(w.pools(), false);
    EXPECT_EQ(wave->numberOfEnemy, 2);
    GameObject* placeholder = nullptr;
    std::vector<TestEnemy*> enemies;
    // The occupants are remembered now, since the reset empties the slots and the objects have to
    // be checked afterwards.
    for (GameObject* e : Occupants(*wave)) {
        if (e->name() == "EnemyEmpty")
            placeholder = e;
        else
            enemies.push_back(e->GetComponent<TestEnemy>());
    }
    ASSERT_NE(placeholder, nullptr);
    ASSERT_EQ(enemies.size(), 2u);

    // While an enemy of it is in play, the next spawn gets another instance.
    GameObject* second = WaveManager::TakeInstance(t.prefab);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The second instance's two enemies are never killed. It therefore stays busy, adds nothing to
    // the cleared count, and leaves the first as the only one that can be reused.
    second->GetComponent<EnemyWaveManager>()->SpawnEnemy(w.pools(), false);

    enemies[0]->Kill();
    EXPECT_FALSE(wave->Finished());
    enemies[1]->Kill();
    EXPECT_EQ(w.cleared, 1);
    EXPECT_TRUE(wave->Finished()) << "the placeholder is not waited for";

    // Finished: the same instance comes back as the template built it.
    EXPECT_EQ(WaveManager::TakeInstance(t.prefab), first);
    // A count left from the first use would add to the next spawn's, and the wave would then wait
    // for enemies that are already gone.
    EXPECT_EQ(wave->numberOfEnemy, 0);
    EXPECT_EQ(wave->numberOfChildrenEnemyDestroyed, 0);
    for (GameObject* e : Occupants(*wave)) EXPECT_EQ(e, nullptr);
    EXPECT_FALSE(placeholder->activeSelf()) << "the placeholder went back to its pool";
    // Kill reports to the wave an enemy points to, so a link left over would let an enemy now used
    // elsewhere count towards this wave.
    for (TestEnemy* e : enemies) EXPECT_EQ(e->waveParentInstance.Get(), nullptr);

    // And counts its own enemies to its own clear.
    wave->SpawnEnemy(w.pools(), false);
    EXPECT_EQ(wave->numberOfEnemy, 2);
    for (GameObject* e : Occupants(*wave))
        if (auto* enemy = e->GetComponent<TestEnemy>()) enemy->Kill();
    // Both clears come from the first instance, one for each use.
    EXPECT_EQ(w.cleared, 2);
}

TEST(KeptInstances, AnInactiveCopyIsShownAgainABusyOrDestroyedOneIsNot) {
    WaveWorld w;
    // Captured by reference, so it counts real builds and tells a reused copy from a new one.
    int built = 0;
    const Prefab flash("Flash", [&built](Scene& s) {
        ++built;
        return s.CreateObject("Flash");
    });
    GameObject* a = SpawnKept(flash, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    GameObject* b = SpawnKept(flash, Vec3(2, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b) << "the first is still showing";
    // Being inactive is what marks a copy as free; SpawnKept then moves it to the new place and
    // activates it.
    a->SetActive(false);
    EXPECT_EQ(SpawnKept(flash, Vec3(3, 0, 0), Quat(1, 0, 0, 0)), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().position(), Vec3(3, 0, 0));
    // A copy of the template shares the kept list.
    const Prefab copy = flash;
    // Made inactive first, so that b would be free for reuse and only its destruction can rule it
    // out.
    b->SetActive(false);
    Destroy(b);
    // A frame is run so that the destruction has taken effect before the next spawn looks for a
    // copy.
    w.Frames(1);
    a->SetActive(false);
    EXPECT_EQ(SpawnKept(copy, Vec3(0, 0, 0), Quat(1, 0, 0, 0)), a);
    // Four spawns needed two builds: a and b were built, and a was handed out again twice.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(flash.Kept()->size(), 1u) << "the destroyed copy was dropped";
}

TEST(BossWave, PutsTheBossInTheFirstSlotAndHoldsTheClock) {
    WaveWorld w;
    WaveDef def = RowWave("boss", WaveKind::Boss, 2);
    def.bossType = BossType::Boss03;
    auto* wave = BuildWave<EnemyBossWaveManager>(def);
    // A delay of 1,000,000 s is more than eleven days, so in practice the next wave does not come
    // by the clock while the boss is there.
    EXPECT_FLOAT_EQ(wave->SpawnEnemy(w.pools(), false), 1000000.0f);
    GameObject* boss = wave->enemySpawnerLocation[0]->activeEnemy.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->name(), "Boss03");
    EXPECT_EQ(boss->transform().localPosition(), def.slots[0]);
    // SetInitialPosition was not called on the boss, although its position matches slot 0.
    EXPECT_EQ(boss->GetComponent<TestEnemy>()->placements, 0) << "the boss wave positions the boss itself";
    EXPECT_EQ(boss->GetComponent<TestEnemy>()->waveParentInstance.Get(), wave);
    // The boss does not enter the enemy count, unlike the enemies of a normal wave.
    EXPECT_EQ(wave->numberOfEnemy, 0);

    // A boss kind with no pool: nothing placed, no crash, the clock is still held.
    UsePool(BossType::Boss20, nullptr);
    def.bossType = BossType::Boss20;
    auto* missing = BuildWave<EnemyBossWaveManager>(def);
    EXPECT_FLOAT_EQ(missing->SpawnEnemy(w.pools(), false), 1000000.0f);
    EXPECT_EQ(missing->enemySpawnerLocation[0]->activeEnemy.Get(), nullptr);
}

}  // namespace

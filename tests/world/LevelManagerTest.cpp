// The level number and the wave clock, driven through the real scene.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"
#include "player/PlayerController.h"
#include "support/World.h"
#include "ui/CanvasManager.h"
#include "ui/HUDMenuController.h"
#include "world/LevelManager.h"
#include "world/WaveManager.h"
#include "world/WorldFixtures.h"

namespace {

// Runs the shipped scene and lets a test swap in its own waves before play starts. source() reads
// the current level's wave manager on each call instead of keeping it, so it must not be assumed
// to name the same object after a level change.
struct LevelWorld : World {
    LevelWorld() { Step(3.8f); }  // past the splash
    LevelManager& level() { return *gm().levelManagerInstance; }
    LevelWaveManager& source() { return *level().currentLevelWaveManager; }

    // Replaces the current level's groups (or boss groups) with one group of these waves.
    void UseGroup(std::vector<WaveDef> waves, bool boss = false) {
        Scene::BuildScope scope(engine().scene());
        auto* group =
            GameObject::Create("Test group", &source().transform())->AddComponent<ManualWavesManager>();
        // Assigning a one-element list drops the shipped groups, so whichever way a group is drawn
        // there is only this one to get. Only the source current at the call is altered; other
        // levels' sources keep their waves.
        for (const WaveDef& d : waves) group->manualWaves.push_back(MakeWaveTemplate(d));
        (boss ? source().bossWaveList : source().wavesList) = {group};
    }
    int waves() { return level().wavesSpawned; }
};

// A delay of 0 means the wave names none of its own, and the clock then falls back to 2 s.
WaveDef Wave(const std::string& name, float delay) {
    WaveDef d = RowWave(name, WaveKind::Normal, 3);
    d.enemyType = {NormalType::EnemyEmpty};
    d.delayNextWave = delay;
    return d;
}

WaveDef BossWave() {
    WaveDef d = RowWave("boss", WaveKind::Boss, 1);
    d.bossType = BossType::Boss03;
    return d;
}

TEST(WaveClock, FirstWaveComesOneAndAHalfSecondsIntoPlayThenEachWaveSetsTheNextDelay) {
    LevelWorld w;
    w.UseGroup({Wave("a", 0.0f), Wave("b", 3.5f), Wave("c", 0.0f)});
    // A count far above the three waves used keeps the boss from cutting into the timing.
    w.source().numberOfWavesBeforeBoss = 100;
    // Longer than the 1.5 s before the first wave, so a clock running in the menu would show
    // itself.
    w.Step(5.0f);
    EXPECT_EQ(w.waves(), 0) << "no clock in the menu";

    GameManager::StartGame();
    w.Step(1.45f);
    EXPECT_EQ(w.waves(), 0);
    w.Step(0.1f);
    ASSERT_EQ(w.waves(), 1);
    GameObject* first = w.engine().scene().Find("Wave a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), Vec3(0, 0, 32));

    // Play time is now 1.55 s and "a" came at 1.5 s, so "b" is due at 3.5 s: absent at 3.45 s,
    // there at 3.55 s.
    w.Step(1.9f);  // "a" left its delay at 0: the next wave follows 2 s later
    EXPECT_EQ(w.waves(), 1);
    w.Step(0.1f);
    EXPECT_EQ(w.waves(), 2);

    // The clock stands still outside PlayState.
    GameManager::PauseGame();
    w.Step(6.0f);
    EXPECT_EQ(w.waves(), 2);
    // Play resumes at 3.55 s on the clock. "b" came at 3.5 s and asks for 3.5 s, so "c" is due at
    // 7.0 s: absent at 6.95 s, there at 7.05 s. The 6 s of pause count for nothing.
    GameManager::CountdownResumeCompleted();
    w.Step(3.4f);
    EXPECT_EQ(w.waves(), 2) << "\"b\" asked for 3.5 s";
    w.Step(0.1f);
    EXPECT_EQ(w.waves(), 3);
    EXPECT_NE(w.engine().scene().Find("Wave c"), nullptr);
}

TEST(WaveClock, NoWaveArrivesWhileTheBossLivesEvenAfterAContinue) {
    LevelWorld w;
    // The pool must be in place before the boss wave spawns. Its one member is a TestEnemy named
    // "Boss03", the name the search below relies on.
    UsePool(BossType::Boss03, MakePool(EnemyTemplate<TestEnemy>("Boss03"), 1));
    w.UseGroup({Wave("a", 2.0f)});
    w.UseGroup({BossWave()}, true);
    w.source().numberOfWavesBeforeBoss = 1;
    CanvasManager& canvas = *w.gm().canvasInstance;

    GameManager::StartGame();
    w.Step(1.55f);
    ASSERT_EQ(w.waves(), 1);
    // Wave "a" came at 1.5 s with a delay of 2 s, so the boss is chosen at 3.5 s and this step
    // ends at 3.55 s. The clock stops at the choice, while wavesSpawned rises only when the boss
    // itself appears, a little over two seconds later.
    w.Step(2.0f);  // the boss wave is chosen: warning first, boss later
    EXPECT_TRUE(w.level().stopAutoSpawning);
    EXPECT_EQ(w.waves(), 1);
    w.Step(0.25f);
    EXPECT_EQ(SoundManager::instance->musicAudio->clip,
              SoundManager::instance->music[static_cast<size_t>(Music::BossMusic)]);
    EXPECT_TRUE(canvas.bossIncomingInstance->gameObject().activeSelf());
    w.Step(1.9f);
    EXPECT_EQ(w.waves(), 1);
    w.Step(0.15f);
    ASSERT_EQ(w.waves(), 2);
    GameObject* boss = w.engine().scene().Find("Boss03");
    ASSERT_NE(boss, nullptr);
    // Slot 0 of a wave placed at (0, 0, 32); the boss has had a frame to start its descent.
    const Vec3 at = boss->transform().position();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_NEAR(at.z, 33.0f, 0.5f);

    // Many times the 2 s delay of "a", so a clock still running would have added waves.
    w.Step(30.0f);
    EXPECT_EQ(w.waves(), 2);
    GameManager::SetGameOver();
    w.Step(2.5f);
    GameManager::ContinueGame();
    w.Step(1.1f);
    // Without play really resumed, the next 30 s would prove nothing, as the clock also stands
    // still outside PlayState.
    ASSERT_EQ(GameManager::CurrentState(), GameState::PlayState);
    w.Step(30.0f);
    EXPECT_EQ(w.waves(), 2) << "a continue does not restart the clock under a live boss";

    // The kill moves on: the next level's first wave 4 s later.
    GameManager::BossDestroyed();
    w.Step(3.9f);
    EXPECT_EQ(w.waves(), 2);
    w.Step(0.2f);
    EXPECT_EQ(w.waves(), 3);
    EXPECT_EQ(GameManager::CurrentLevel(), 2);
}

// level counts from 1, as it is saved; entry is the index from 0 into levelWaveManagerList.
struct LevelEntry {
    int level;
    int entry;
};

class WaveSourceOfLevel : public ::testing::TestWithParam<LevelEntry> {};

TEST_P(WaveSourceOfLevel, LastEntryServesLevelThirteenAndAbove) {
    World w;
    // The level is saved before the relaunch because the saved value is read at launch.
    Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, GetParam().level);
    w.Relaunch();
    LevelManager& level = *w.gm().levelManagerInstance;
    EXPECT_EQ(level.currentLevel, GetParam().level);
    // The index goes on growing past the list: level 40 has index 39 while the list holds 13
    // entries, so it cannot be used to pick the entry directly.
    EXPECT_EQ(level.currentLevelIndex, GetParam().level - 1);
    ASSERT_EQ(level.levelWaveManagerList.size(), 13u);
    EXPECT_EQ(level.currentLevelWaveManager.Get(),
              level.levelWaveManagerList[static_cast<size_t>(GetParam().entry)].Get());
    EXPECT_EQ(w.gm().canvasInstance->hudMenuInstance->levelText->text,
              "LEVEL " + std::to_string(GetParam().level));
}

// Covers the first levels, the step from 12 to 13 where the last entry takes over, and levels
// beyond it.
INSTANTIATE_TEST_SUITE_P(Levels, WaveSourceOfLevel,
                         ::testing::Values(LevelEntry{1, 0}, LevelEntry{2, 1}, LevelEntry{12, 11},
                                           LevelEntry{13, 12}, LevelEntry{14, 12}, LevelEntry{40, 12}));

TEST(LevelSave, TheReachedLevelSurvivesRestartsAndRelaunches) {
    World w;
    Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, 6);
    w.Relaunch();
    w.Step(3.8f);
    GameManager::StartGame();
    GameManager::BossDestroyed();
    EXPECT_EQ(GameManager::CurrentLevel(), 7);
    EXPECT_EQ(w.gm().canvasInstance->hudMenuInstance->levelText->text, "LEVEL 7");

    // A restart keeps the level reached but begins its waves again from zero; the relaunch after
    // it must find the same level in the saved data.
    GameManager::RestartGame();
    w.Step(0.1f);
    EXPECT_EQ(GameManager::CurrentLevel(), 7);
    EXPECT_EQ(w.gm().levelManagerInstance->currentLevelWaveManager->currentNumberOfWaves, 0);
    w.Relaunch();
    EXPECT_EQ(GameManager::CurrentLevel(), 7) << "quitting during level 7 resumes at level 7";

    // Prestige has to reach the saved data too, or the relaunch would bring level 7 back.
    w.gm().levelManagerInstance->PlayerPrestige();
    w.Relaunch();
    EXPECT_EQ(GameManager::CurrentLevel(), 1);
}

TEST(LevelSave, ADamagedSavedLevelStartsAtLevelOne) {
    World w;
    // Zero, a negative number and one that fits an int but is far too large all fall back to level
    // 1.
    for (int saved : {0, -3, 2000000000}) {
        Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, saved);
        // The capture opens before the relaunch, since the message is logged while the level
        // loads, and is new for each value so an earlier message cannot satisfy the check.
        LogCapture log;
        w.Relaunch();
        EXPECT_EQ(GameManager::CurrentLevel(), 1) << saved;
        EXPECT_TRUE(log.Contains("AchievedLevel")) << log.Text();
    }
}

// Counts only pickups in play: the lists also hold inactive ones, and an empty handle is skipped.
// Callers compare two counts, as earlier drops may still be lying about.
int ActivePickups(GameManager& gm) {
    int n = 0;
    for (auto* list : {&gm.coinList, &gm.coinBigList, &gm.boltList})
        for (auto& h : *list)
            if (h && h->activeSelf()) ++n;
    return n;
}

TEST(WaveInstances, EveryWaveOfTheContentIsBuiltWithTheSceneAndPlayTakesThatInstance) {
    LevelWorld w;
    const WaveTemplateTable& templates = w.level().waveTemplates;
    ASSERT_FALSE(templates.empty());
    for (const auto& [name, wave] : templates) {
        SCOPED_TRACE(name);
        ASSERT_EQ(wave.prefab.Kept()->size(), 1u);
        // An instance waiting to be used reports itself finished, which is what lets the busy
        // count below pick out the one in play.
        EXPECT_TRUE((*wave.prefab.Kept())[0]->GetComponent<WaveManager>()->Finished());
    }
    // Level 1's first wave, whatever group it comes from, is one of those instances.
    std::vector<GameObject*> built;
    for (const auto& [name, wave] : templates) built.push_back((*wave.prefab.Kept())[0].Get());
    GameManager::StartGame();
    w.Step(1.55f);
    ASSERT_EQ(w.waves(), 1);
    int busy = 0;
    // The negated bool adds 1 for each unfinished wave.
    for (GameObject* g : built) busy += !g->GetComponent<WaveManager>()->Finished();
    EXPECT_EQ(busy, 1);
    size_t instances = 0;
    // Each template began with one kept instance, so a sum above the number of templates would
    // mean play had built another.
    for (const auto& [name, wave] : templates) instances += wave.prefab.Kept()->size();
    EXPECT_EQ(instances, templates.size()) << "no new instance was built in play";
}

TEST(WaveClock, ARunOnTheShippedWavesMeetsItsBossWhoseDestructionEndsTheLevel) {
    // Level 1's boss is a sweeping one: it enters, holds the clock, and its end is the level's.
    LevelWorld w;
    GameManager::StartGame();
    // Nothing may end the run: the enemies' rams are the player's business, not this test's.
    PlayerController& player = *GameManager::Player();
    // Invincibility is set again before every 0.05 s slice, so it holds even if the game clears it
    // in between. Use this instead of w.Step for the whole test.
    auto step = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            player.isInvincible = true;
            w.Step(0.05f);
        }
    };
    // At most 1200 rounds of 0.1 s, or 120 s; the loop ends early once the boss is chosen and the
    // clock stops.
    for (int i = 0; i < 120 * 10 && !w.level().stopAutoSpawning; ++i) step(0.1f);
    ASSERT_TRUE(w.level().stopAutoSpawning) << "level 1 reaches its boss within two minutes";
    // The count is taken at the choice of the boss, and later checks are relative to it: one more
    // for the boss, two more once the next level begins.
    const int waves = w.waves();
    step(2.3f);
    ASSERT_EQ(w.waves(), waves + 1);
    GameObject* boss = w.engine().scene().Find("Boss01");
    ASSERT_NE(boss, nullptr);
    step(1.2f);
    EXPECT_NEAR(boss->transform().position().z, 20.0f, 0.01f) << "entered to z = 20";
    step(5.0f);
    EXPECT_NEAR(boss->transform().position().z, 20.0f, 0.01f) << "no drift";
    // A sweeping boss moves sideways, so x is only bounded while z must hold still.
    EXPECT_LE(std::fabs(boss->transform().position().x), 5.0f + 1e-3f);
    EXPECT_EQ(w.waves(), waves + 1) << "the clock is held while it lives";

    auto* enemy = boss->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    // Read before the kill, while the level is still 1; the kill raises it to 2.
    EXPECT_EQ(enemy->enemyHP, Enemy::ScaleByLevel(enemy->maxHealth, 1));
    const int pickups = ActivePickups(w.gm());
    // No frame runs between the two counts, so nothing can be collected and the difference is
    // exactly what the boss dropped. The boss's deactivation and the level change happen within
    // this call as well.
    enemy->DestroyEnemy();
    const int dropped = ActivePickups(w.gm()) - pickups;
    EXPECT_GE(dropped, 30);
    EXPECT_LE(dropped, 34);
    EXPECT_FALSE(boss->activeSelf());
    EXPECT_EQ(GameManager::CurrentLevel(), 2);
    step(4.1f);
    EXPECT_EQ(w.waves(), waves + 2) << "the next level's first wave";
    EXPECT_FALSE(w.level().stopAutoSpawning);
}

}  // namespace

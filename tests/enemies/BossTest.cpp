// Bosses in the real scene: the regrowth, the coin heap, the splitting boss to the level's
// end, the dodging boss's thresholds, one timetable step by step, the pause, and the
// start-up check of the boss content.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/BossType.h"
#include "enemies/EnemyBossCheeky.h"
#include "enemies/EnemyBossSlime.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Time.h"
#include "platform/emitter/ShotController.h"
#include "player/HealthBarController.h"
#include "scene/BossScene.h"
#include "ui/BossHealthBar.h"
#include "world/EnemyWaveManager.h"
#include "support/World.h"
#include "enemies/BossFixture.h"
#include "world/LevelManager.h"

namespace {

// Runs boss fights in simulated time and checks the state they leave behind. The fight tests each
// build a fresh BossWorld, ask it for a boss by BossType, step past the entrance, then kill it,
// hit it or let its timetable run. Steps add up within a test, so moving one or changing its
// length shifts the moment of the checks after it. The level number is read from GameManager
// before a kill and compared afterwards, since only the difference matters. The content tests at
// the end feed the text of bosses.json, whole or with one edit, to CheckBossContent.
TEST(Boss, ARegrowingBossSurvivesItsFirstDeathAndDiesAtTheSecond) {
    BossWorld w;
    EnemyBoss* boss = w.Take(BossType::Boss06);  // EnemyBossGrow, one regrowth
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->numberOfGrowAfterDestroyed, 1);
    w.Step(3.0f);
    ASSERT_TRUE(boss->shootable);
    // The scale is read after the entrance and before the kill, so it is the baseline for both the
    // shaking and the growth checks.
    const float scale = boss->transform().localScale().x;
    BossWorld::Kill(*boss);
    EXPECT_TRUE(boss->gameObject().activeSelf());
    EXPECT_FALSE(boss->shootable);
    EXPECT_FALSE(boss->bossSequence.IsPlaying()) << "paused where it was";
    // Stops just short of the 2 s mark, where the shaking is still on and the scale must not have
    // started to change.
    w.Step(1.95f);
    EXPECT_NEAR(boss->transform().localScale().x, scale, 1e-3f) << "2 s of shaking first";
    // Brings the time since the first death to 1.95 + 1.6 = 3.55 s, by which the growth of 2.5 has
    // to be complete and the boss hittable again.
    w.Step(1.6f);
    EXPECT_NEAR(boss->transform().localScale().x, scale + 2.5f, 1e-3f);
    EXPECT_TRUE(boss->shootable);
    EXPECT_EQ(boss->currentHealth, boss->enemyHP) << "full level-scaled HP again";
    EXPECT_TRUE(boss->bossSequence.IsPlaying()) << "its sequence resumed";

    // Coins already in play are counted first, so the 30 to 34 checked below are those of the
    // final death alone.
    const int coins = w.ActiveCoins();
    const int level = GameManager::CurrentLevel();
    BossWorld::Kill(*boss);
    EXPECT_FALSE(boss->gameObject().activeSelf());
    const int dropped = w.ActiveCoins() - coins;
    EXPECT_GE(dropped, 30);
    EXPECT_LE(dropped, 34);
    EXPECT_EQ(GameManager::CurrentLevel(), level + 1);
}

TEST(Boss, TheSplittingBossEndsTheLevelWhenEnoughOfItsLastGenerationAreGone) {
    BossWorld w;
    auto* slime = w.Take<EnemyBossSlime>(BossType::Boss20);  // two generations after the first
    ASSERT_NE(slime, nullptr);
    ASSERT_EQ(slime->slimeIteration, 2);
    // Iteration 2 gives 1, then 2, then 4 slimes. The level therefore ends only when all four of
    // the last generation are gone, and a change to either number in the content would invalidate
    // the counts below.
    ASSERT_EQ(slime->numberOfFinalSlimeNeedToBeDestroyed, 4);
    w.Step(1.5f);
    // Found here so that its absence at the end of the test means it was removed, not that it was
    // missing all along.
    ASSERT_NE(w.engine().scene().Find("EnemyBossSlimeWaveSpawner"), nullptr);
    const int level = GameManager::CurrentLevel();
    BossWorld::Kill(*slime);
    ASSERT_EQ(slime->children().size(), 2u);
    // Gathers the grandchildren while their parents are being killed, because they come into being
    // only with those kills.
    std::vector<EnemyBossSlime*> last;
    for (const auto& h : slime->children()) {
        EnemyBossSlime* c = h.Get();
        EXPECT_TRUE(c->IsJumping());
        EXPECT_FALSE(c->shootable) << "not hittable in mid-jump";
    }
    // Long enough for the jump that throws the children out to end. Killing them earlier would
    // test slimes that are not yet hittable.
    w.Step(1.2f);
    for (const auto& h : slime->children()) {
        EnemyBossSlime* c = h.Get();
        EXPECT_FALSE(c->IsJumping());
        EXPECT_TRUE(c->shootable) << "landed: hittable";
        EXPECT_EQ(c->slimeIndex, 1);
        BossWorld::Kill(*c);
        for (const auto& g : c->children()) last.push_back(g.Get());
    }
    ASSERT_EQ(last.size(), 4u) << "2 + 4 = 6 more slimes";
    w.Step(1.2f);
    // The level is compared before each kill, so the pass with i = 3 proves that three deaths were
    // not enough; the check after the loop covers the fourth.
    for (size_t i = 0; i < last.size(); ++i) {
        EXPECT_EQ(last[i]->slimeIndex, 2);
        EXPECT_EQ(GameManager::CurrentLevel(), level) << "not before the fourth";
        BossWorld::Kill(*last[i]);
    }
    EXPECT_EQ(GameManager::CurrentLevel(), level + 1);
    w.Step(0.1f);
    EXPECT_EQ(w.engine().scene().Find("EnemyBossSlimeWaveSpawner"), nullptr) << "the spawner removed itself";
}

TEST(Boss, TheCheekyBossDodgesAtFallingThresholdsOneStepPerHit) {
    BossWorld w;
    auto* cheeky = w.Take<EnemyBossCheeky>(BossType::Boss03);
    ASSERT_NE(cheeky, nullptr);
    w.Step(1.0f);
    // Called directly because the dodge reads the bar's progress and the test needs a bar instance
    // to write to.
    cheeky->SetupHealthBar();
    HealthBarController* bar = cheeky->healthBarInstance.Get();
    ASSERT_NE(bar, nullptr);
    GameObject& bullet = cheeky->gameObject();  // what hit it does not matter to the dodge
    // The threshold starts at 0.9 and falls by 0.025 with each dodge. Progress 0.95 is above it
    // and does nothing; 0.9 just reaches it, so the boss dodges and the threshold becomes 0.875;
    // 0.88 is above that again. The two hits at 0.5 lie below several steps at once, yet each
    // lowers the threshold by one only, to 0.825 and then 0.8. The side alternates from dodge to
    // dodge, beginning with -1.
    const struct {
        float progress;
        float thresholdAfter;
        float side;  // 0: no dodge
    } hits[] = {{0.95f, 0.9f, 0}, {0.9f, 0.875f, -1}, {0.88f, 0.875f, 0},
                {0.87f, 0.85f, +1}, {0.5f, 0.825f, -1}, {0.5f, 0.8f, +1}};
    for (const auto& h : hits) {
        SCOPED_TRACE(h.progress);
        const float dirBefore = cheeky->direction;
        // Progress is written straight to the bar instead of being reached through damage, so a
        // hit can land exactly on a threshold.
        bar->progress = h.progress;
        cheeky->ExtraBossActionWhenHitByBullet(bullet);
        EXPECT_NEAR(cheeky->hitThreshold, h.thresholdAfter, 1e-5f);
        if (h.side == 0) {
            EXPECT_EQ(cheeky->direction, dirBefore);
        } else {
            EXPECT_EQ(cheeky->direction, h.side);
            // Gives the sidestep time to finish, since the position is compared with its end
            // point.
            w.Step(0.55f);
            const float x = cheeky->transform().position().x;
            // A dodge may end 3 or 4 units out, so both are accepted, but only on the expected
            // side.
            EXPECT_TRUE(std::fabs(x - 3.0f * h.side) < 1e-3f || std::fabs(x - 4.0f * h.side) < 1e-3f) << x;
        }
    }
}

TEST(Boss, TheSweepingBossKeepsItsTimetableAndTimeScaleZeroFreezesIt) {
    BossWorld w;
    EnemyBoss* boss = w.Take(BossType::Boss01);  // EnemyBossLeftRight
    ASSERT_NE(boss, nullptr);
    // Both controllers are indexed below, so a boss with fewer has to stop the test here.
    ASSERT_EQ(boss->shotControllers.size(), 2u);
    ShotController* c0 = boss->shotControllers[0].Get();
    ShotController* c1 = boss->shotControllers[1].Get();
    // Times are seconds since the boss was taken, and the fired columns are running totals.
    // Controller 0 goes from 0 to 1 by 2.1 s and stays there for the rest of the round, while
    // controller 1 follows by 12.1 s.
    const struct {
        float at;
        float x, z;
        int fired0, fired1;
    } steps[] = {{1.0f, 0, 20, 0, 0},   {2.1f, 0, 20, 1, 0},  {5.5f, -2.5f, 20, 1, 0}, {7.0f, 0, 20, 1, 0},
                 {8.0f, 5, 20, 1, 0},   {11.0f, 0, 20, 1, 0}, {12.1f, 4.5f, 20, 1, 1}, {16.5f, 2.5f, 20, 1, 1},
                 {17.5f, 0, 20, 1, 1}};
    float t = 0.0f;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        // Step takes a duration, so the absolute time is turned into the remainder: from 1.0 to
        // 2.1 it advances 1.1 s. Rows must stay in rising order of time.
        w.Step(s.at - t);
        t = s.at;
        const Vec3 p = boss->transform().position();
        EXPECT_NEAR(p.x, s.x, 0.06f);
        EXPECT_NEAR(p.z, s.z, 0.06f);
        EXPECT_EQ(c0->startCount(), s.fired0);
        EXPECT_EQ(c1->startCount(), s.fired1);
    }
    const Vec3 before = boss->transform().position();
    // The scale is global and has to return to 1 before the test ends. Only EXPECT checks stand in
    // between, and those do not leave the function when they fail.
    Time::SetTimeScale(0.0f);
    w.Step(3.0f);
    // Compared exactly, without a tolerance, because a frozen boss must not move at all during the
    // 3 s.
    EXPECT_EQ(boss->transform().position(), before);
    EXPECT_EQ(c0->startCount(), 1);
    Time::SetTimeScale(1.0f);
    w.Step(2.0f);  // the repeat fires controller 0 again at 2 s into the next round
    EXPECT_EQ(c0->startCount(), 2);
}

TEST(Boss, OnlyPlayerAndSidekickBulletsHitOnContactTheShieldBallOnlyByStaying) {
    // A boss in reach (entered, inside the enemy detector, standing still until 5 s) meets a
    // bullet that stays in contact: what the first contact does, and whether it hurts later.
    const struct {
        const char* what;
        int layer;
        int damageOnContact;
        bool hurtsWhileStaying;
    } rows[] = {
        {"player bullet", CONSTANTS::LAYER_BULLETS, 100, true},
        {"sidekick bullet", CONSTANTS::LAYER_BULLETS_SIDEKICK, 100, true},
        {"shield ball", CONSTANTS::LAYER_SHIELD_BULLETS, 0, true},
        {"enemy disabler", CONSTANTS::LAYER_ENEMY_TRIGGER_DISABLER, 0, false},
    };
    BossWorld w;
    EnemyBoss* boss = w.Take(BossType::Boss01);
    ASSERT_NE(boss, nullptr);
    w.Step(1.5f);
    ASSERT_TRUE(boss->shootable);
    // Health is read only once firstShot is set; until then the damage counts as zero, so the
    // first row starts from a defined value.
    auto dealt = [boss] { return boss->firstShot ? boss->enemyHP - boss->currentHealth : 0; };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Damage adds up over the rows on the same boss, so each row measures from its own
        // starting point.
        const int before = dealt();
        BossTestBullet* b = w.Bullet(boss->transform().position() + Vec3(0, 1, 0), r.layer, 100, 0.1f);
        w.Frames(2);  // a fixed step of contact
        EXPECT_EQ(dealt() - before, r.damageOnContact);
        w.Step(0.5f);
        // Asks for strictly more than the contact damage: the shield ball has to pass 0 and a
        // player bullet 100, while the disabler must still be at 0.
        EXPECT_EQ(dealt() - before > r.damageOnContact, r.hurtsWhileStaying);
        EXPECT_TRUE(boss->gameObject().activeSelf()) << "the disabler leaves bosses alone";
        // The bullet goes before the next one is made, otherwise two would touch the boss together
        // and their damage could not be told apart.
        Destroy(&b->gameObject());
        w.Frames(2);
    }
    // The test takes 1.5 s plus four half seconds and a few frames, which stays under the 5 s at
    // which the boss would move. A new row adds over half a second to that.
    EXPECT_NEAR(boss->transform().position().x, 0.0f, 1e-4f) << "the boss stood still throughout";
}

TEST(Boss, EscortsTakeTheLevelsOwnWaveInstancesAndReuseAFinishedOne) {
    BossWorld w;
    EnemyBoss* boss = w.Take(BossType::Boss07);  // escorts "row5" and "vee"
    ASSERT_NE(boss, nullptr);
    w.Step(1.5f);
    LevelManager& levels = *w.gm().levelManagerInstance;
    const Prefab& row5 = boss->enemyWaveTemplates[0];
    // Comparing the addresses of the two lists shows that boss and level share one set of
    // instances, not two equal copies.
    EXPECT_EQ(row5.Kept(), levels.waveTemplates.at("row5").prefab.Kept()) << "the level's own template";
    ASSERT_EQ(row5.Kept()->size(), 1u) << "its first instance was made with the scene";
    auto* first = (*row5.Kept())[0]->GetComponent<EnemyWaveManager>();
    // Counts an enemy only while it is active and still names this wave as its parent, so
    // destroyed ones and those belonging to another wave are left out.
    auto enemiesOf = [](EnemyWaveManager* wave) {
        std::vector<Enemy*> out;
        for (Transform* t : wave->transform().children())
            if (Enemy* e = t->gameObject().GetComponent<Enemy>())
                if (t->gameObject().activeSelf() && e->waveParentInstance.Get() == wave) out.push_back(e);
        return out;
    };

    boss->SpawnEnemyWaves(0);
    const std::vector<Enemy*> firstEnemies = enemiesOf(first);
    ASSERT_FALSE(firstEnemies.empty()) << "the escort used the instance made with the scene";
    EXPECT_EQ(first->transform().position(), Vec3(0, 0, 24));
    const int count = first->numberOfEnemy;
    // The first instance still has living enemies, so the second call has to make another one, and
    // the list grows from 1 to 2.
    boss->SpawnEnemyWaves(0);
    EXPECT_EQ(row5.Kept()->size(), 2u) << "the first one's enemies are still about";
    // Walks the copied list, because enemiesOf would return fewer enemies with each one destroyed.
    for (Enemy* e : firstEnemies) e->DestroyEnemy();
    EXPECT_EQ(first->numberOfChildrenEnemyDestroyed, count) << "cleared";

    boss->SpawnEnemyWaves(0);
    EXPECT_EQ(row5.Kept()->size(), 2u) << "the finished instance came back";
    const std::vector<Enemy*> again = enemiesOf(first);
    EXPECT_EQ(static_cast<int>(again.size()), count);
    EXPECT_EQ(first->numberOfEnemy, count);
    // The count must be back at zero on reuse; left at its old value, the wave would look cleared
    // before its new enemies were gone.
    EXPECT_EQ(first->numberOfChildrenEnemyDestroyed, 0);
    for (Enemy* e : again) e->DestroyEnemy();
    EXPECT_EQ(first->numberOfChildrenEnemyDestroyed, first->numberOfEnemy) << "its clear counts again";

    const Prefab& vee = boss->enemyWaveTemplates[1];
    boss->SpawnEnemyWaves(1);
    EXPECT_EQ(vee.Kept()->size(), 1u) << "another escort takes its own wave's instance";
    EXPECT_FALSE(enemiesOf((*vee.Kept())[0]->GetComponent<EnemyWaveManager>()).empty());
    EXPECT_EQ(row5.Kept()->size(), 2u);
    // Three calls for the first escort and one for the second, whichever instance served them.
    EXPECT_EQ(boss->escorts().calls(), 4);
}

TEST(Boss, TheHudShowsTheFightAndTheLevelClear) {
    BossWorld w;
    GameManager::StartGame();
    w.Step(0.5f);
    BossHealthBar* hud = w.engine().scene().FindObjectOfType<BossHealthBar>();
    ASSERT_NE(hud, nullptr);
    GameObject* bar = hud->bar.Get();
    GameObject* clear = hud->levelClear.Get();
    EXPECT_FALSE(bar->activeSelf()) << "no boss, no bar";
    EnemyBoss* boss = w.Take(BossType::Boss01);
    w.Step(1.5f);
    EXPECT_TRUE(bar->activeSelf());
    // The tank's gun is at work on it too: the bar follows whatever HP it has.
    EXPECT_NEAR(hud->shownFill(), boss->HealthFraction(), 0.05f);
    // ApplyDamage is called here without a bullet contact before it, so the test marks the first
    // shot itself.
    boss->firstShot = true;
    // Half the full HP comes off on top of what the tank's gun has already taken, which is why the
    // fraction ends below one half.
    boss->ApplyDamage(boss->enemyHP / 2, "1");
    EXPECT_LT(boss->HealthFraction(), 0.5f);
    // The shown fill needs time to follow the health, so it is compared after a pause and with a
    // tolerance.
    w.Step(0.6f);
    EXPECT_NEAR(hud->shownFill(), boss->HealthFraction(), 0.05f);
    BossWorld::Kill(*boss);
    w.Frames(2);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(clear->activeSelf()) << "LEVEL CLEAR";
    w.Step(3.5f);
    EXPECT_FALSE(clear->activeSelf());
}

// Returns the file unparsed, because the edits below work on its exact text. A file that cannot be
// opened gives an empty string.
std::string ShippedBosses() {
    std::ifstream in(Application::contentPath() + "/bosses.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(BossContent, EveryShippedBossLoadsWithWhatItsSequenceUses) {
    BossWorld w;
    // The message part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(BossContentFaults().empty()) << BossContentFaults().front();
    EXPECT_NO_THROW(CheckBossContent(ContentFile::FromText("content/bosses.json", ShippedBosses())));
    // Filling the pools wakes no boss: no splitting boss has brought its escort spawner.
    EXPECT_EQ(w.engine().scene().Find("EnemyBossSlimeWaveSpawner"), nullptr);
    // Covers the whole range of boss types: none may have fallen back, and the pool must hand out
    // an enemy for each.
    for (int i = 0; i < kBossTypeCount; ++i) {
        EXPECT_FALSE(BossIsFallback(i)) << i;
        EXPECT_NE(w.gm().masterPoolManagerInstance->GetBossEnemyType(static_cast<BossType>(i)), nullptr);
    }
}

TEST(BossContent, AMissingPieceNamesTheBossAndWhatItLacks) {
    World w(World::Options{.buildScene = false});
    const std::string shipped = ShippedBosses();
    // The searched texts include the line breaks and indents of bosses.json, so reformatting that
    // file breaks the rows even if its values stay the same.
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } rows[] = {
        // Boss06 regrows and fires controllers 0 and 1: one pattern is too few.
        {R"("Ring12Twice",
    "Fan5")", R"("Ring12Twice")", "bosses.Boss06.shotPatterns: EnemyBossGrow fires shot controller 1 but Boss06 has 1"},
        {R"("escortWaves": [
    "row5"
   ],)", R"("escortWaves": [],)", "Boss03: EnemyBossCheeky calls escort wave 0 but Boss03 has 0"},
        {R"("Spiral2")", R"("Spiral9")", "no pattern \"Spiral9\""},
        {R"("kind": "EnemyBossCopter")", R"("kind": "EnemyBossHelicopter")", "unknown boss kind"},
        // Boss09 carries four launchers: as another kind, or as a missile boss without them.
        {R"("kind": "EnemyBossMissiles")", R"("kind": "EnemyBossSway")",
         "bosses.Boss09.missileLaunchers: only an EnemyBossMissiles carries launchers"},
        {R"("missileLaunchers": [
    [
     -2.4,
     2.6,
     2.0
    ],
    [
     2.4,
     2.6,
     2.0
    ],
    [
     -1.4,
     2.6,
     2.0
    ],
    [
     1.4,
     2.6,
     2.0
    ]
   ])",
         R"("missileLaunchers": [])", "EnemyBossMissiles fires its launchers but Boss09 has none"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.from);
        // Starts from a fresh copy for each row, so one error at a time is present and the message
        // can only come from that edit.
        std::string text = shipped;
        const size_t at = text.find(r.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(r.from).size(), r.to);
        // Stays in place when nothing is thrown, so a wrongly accepted file fails the check below
        // with a readable text.
        std::string error = "(accepted)";
        try {
            CheckBossContent(ContentFile::FromText("content/bosses.json", text));
        } catch (const ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(r.message), std::string::npos) << error;
    }
}

}  // namespace

// The special normal kinds, each on its template from content: the charge of the angry one,
// the cheeky one's stay, dodges and coins, the portal's jumps, the snake's path, the bomb's
// explosion, and the motions of the drop, jump, sway and sweep kinds.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/CoinController.h"
#include "enemies/EnemyAngry.h"
#include "enemies/EnemyAngryChargeController.h"
#include "enemies/EnemyBomb.h"
#include "enemies/EnemyCheeky.h"
#include "enemies/EnemyDrop.h"
#include "enemies/EnemyGalaga.h"
#include "enemies/EnemyJumpy.h"
#include "enemies/EnemyPortal.h"
#include "enemies/EnemySway.h"
#include "enemies/EnemySweep.h"
#include "enemies/EnemySweepMotion.h"
#include "platform/render/MeshRenderer.h"
#include "player/HealthBarController.h"
#include "scene/WorldScene.h"
#include "support/EnemyFixture.h"
#include "world/EnemyWaveSnakesManager.h"
#include "world/WorldContent.h"

namespace {

// Takes special enemy kinds from an EnemyWorld and checks their motion, reactions and drops
// against simulated time. The fixture counts destructions through the shoot event and active
// pickups over the three coin lists, so a test can tell an enemy that was destroyed from one that
// just left. Tests either send a real bullet through the physics with HitOnce, or call the enemy's
// own method to control the number of hits exactly. Several take the same kind twice, because
// enemies are reused and a second life must not inherit what the first left running.
struct Kinds : ::testing::Test {
    EnemyWorld w;
    int shootTotal = 0;
    void SetUp() override {
        w.Frames(1);
        EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL,
                                     EventListener(this, "count", [this] { ++shootTotal; }));
    }
    // Gives null both when the world has no enemy to hand out and when the enemy lacks the asked
    // component.
    template <class T>
    T* Take(NormalType type, Vec3 at) {
        Enemy* e = w.TakeEnemy(type, at);
        return e ? e->GetComponent<T>() : nullptr;
    }
    // Adds up all three pickup lists, so a check on the number of drops does not depend on which
    // kind was drawn.
    size_t ActiveCoins() {
        size_t n = 0;
        for (auto* list : {&w.game().coinList, &w.game().coinBigList, &w.game().boltList})
            for (const auto& g : *list)
                if (g->activeSelf()) ++n;
        return n;
    }
    // One bullet hit: the bullet touches the enemy for one fixed step and is taken away.
    void HitOnce(Vec3 at, int damage = 100) {
        TestBullet* b = w.Bullet(at, damage, 10.0f);
        w.FixedSteps(1);
        // Taken away after a single fixed step, so a bullet that stays in contact cannot add a
        // second hit.
        b->gameObject().SetActive(false);
    }
};

TEST_F(Kinds, AngryStandsAndShakesForTwoSecondsAfterItsFirstHitThenRushesAtFifty) {
    // The enemy becomes shootable inside a detector volume, and the two fixed steps below let that
    // contact register.
    w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 20), 30.0f);
    auto* angry = Take<EnemyAngry>(NormalType::EnemyAngry, Vec3(0, 0, 20));
    ASSERT_NE(angry, nullptr);
    // Without a drift of its own the enemy would stand still anyway, and the check that it stops
    // while winding up would prove nothing.
    angry->currentEnemySpeed = angry->enemySpeed;  // drifting, as in play
    w.FixedSteps(2);
    ASSERT_TRUE(angry->shootable);
    EXPECT_TRUE(angry->shouldBlinkWhenShot);

    HitOnce(angry->transform().position() + Vec3(0, 1, 0));
    ASSERT_TRUE(angry->firstShot);
    EXPECT_TRUE(angry->isChargingForward);
    EXPECT_FALSE(angry->shouldBlinkWhenShot);
    EnemyAngryChargeController* warning = angry->enemyAngryChargeInstance.Get();
    ASSERT_NE(warning, nullptr);
    // Taken right after the fixed step with the hit, so all waits below are measured from the
    // moment the charge began.
    const float hitAt = Time::time();
    const float z = angry->transform().position().z;
    w.Frames(1);
    EXPECT_TRUE(warning->chargeImages[0]->activeSelf());
    EXPECT_TRUE(warning->chargeImages[1]->activeSelf());

    // Standing (not drifting) and shaking up to the 2 s mark.
    while (Time::time() - hitAt < 1.95f) w.Frames(1);
    EXPECT_TRUE(angry->isChargingForward);
    // Up to 1.95 s the position along z must be the one at the hit, which shows that the drift has
    // stopped while the shake runs.
    EXPECT_FLOAT_EQ(angry->transform().position().z, z);
    EXPECT_TRUE(angry->shakingTween.IsPlaying());

    while (Time::time() - hitAt < 2.0f + 0.5f * World::kFrame) w.Frames(1);
    EXPECT_FALSE(angry->isChargingForward);
    EXPECT_FLOAT_EQ(angry->currentEnemySpeed, EnemyAngry::kChargeSpeed);
    EXPECT_TRUE(angry->dustTrail->activeSelf());
    const float rushFrom = angry->transform().position().z;
    w.Frames(30);
    // 30 frames are half a second, and 50 units a second over that time makes 25. The rush goes
    // towards smaller z, hence the order of the subtraction.
    EXPECT_NEAR(rushFrom - angry->transform().position().z, 25.0f, 0.01f) << "50 units a second";
    // The warning ran its five 0.35 s runs and hid (1.75 s).
    EXPECT_FALSE(warning->chargeImages[0]->activeSelf());
    EXPECT_FALSE(warning->chargeImages[1]->activeSelf());
}

TEST_F(Kinds, AngryDestroyedWhileWindingUpTurnsItsWarningOffAndComesBackPlain) {
    w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 20), 30.0f);
    auto* angry = Take<EnemyAngry>(NormalType::EnemyAngry, Vec3(0, 0, 20));
    w.FixedSteps(2);
    HitOnce(Vec3(0, 1, 20));
    w.Step(0.5f);
    EnemyAngryChargeController* warning = angry->enemyAngryChargeInstance.Get();
    ASSERT_TRUE(warning->chargeImages[0]->activeSelf());
    // Removing all remaining health destroys it half a second into the 2 s wind-up, with the
    // warning and the red tint still running.
    angry->ApplyDamage(angry->currentHealth, "all");
    EXPECT_FALSE(angry->gameObject().activeSelf());
    EXPECT_FALSE(warning->chargeImages[0]->activeSelf());
    EXPECT_FALSE(warning->chargeImages[1]->activeSelf());
    EXPECT_FALSE(angry->redTween.IsActive());

    // Its next life drifts at its own speed, unrotated and untinted; the 2 s are long gone
    // and nothing of the last charge reaches it.
    auto* again = Take<EnemyAngry>(NormalType::EnemyAngry, Vec3(0, 0, 20));
    // The checks below read through the old pointer, so they mean something only if the same
    // object was handed out again.
    ASSERT_EQ(again, angry);
    // Long enough for a charge left over from the first life to fire, which would show up in the
    // position and the dust trail.
    w.Step(2.0f);
    EXPECT_FALSE(angry->isChargingForward);
    EXPECT_EQ(angry->transform().position(), Vec3(0, 0, 20)) << "it stands where it was put";
    EXPECT_LT(glm::length(angry->transform().eulerAngles() - Vec3(0, 180, 0)), 1e-3f);
    EXPECT_EQ(angry->myRenderer->material().color, Color::White());
    EXPECT_FALSE(angry->dustTrail->activeSelf());
}

TEST_F(Kinds, CheekySitsForItsAppearDurationThenFliesOffWithoutADrop) {
    auto* cheeky = Take<EnemyCheeky>(NormalType::EnemyCheeky, Vec3(0, 0, 20));
    cheeky->cheekyAppearDuration = 2.0f;
    // Placed a second time so that the shortened stay set above is in effect for this entrance.
    cheeky->SetInitialPosition(Vec3(0, 0, 20), false);
    EXPECT_FLOAT_EQ(cheeky->transform().position().y, 20.0f) << "it always comes in from above";
    // In: up to 4 over 1 s, a 0.6 s pause, down over 0.75 s; then 2 s at rest.
    w.Step(2.4f);
    const Vec3 rest = cheeky->transform().position();
    EXPECT_NEAR(rest.y, 0.0f, 1e-3f);
    w.Step(1.9f);
    EXPECT_EQ(cheeky->transform().position(), rest);
    w.Step(0.5f);
    EXPECT_GT(cheeky->transform().position().y, 0.5f) << "on its way out";
    w.Step(3.0f);
    EXPECT_FALSE(cheeky->gameObject().activeSelf());
    // No destruction counted and no coin dropped: leaving by itself must not pay out.
    EXPECT_EQ(shootTotal, 0);
    EXPECT_EQ(ActiveCoins(), 0u);
}

TEST_F(Kinds, CheekyDodgesWhenItsBarFallsToPointNineThenEachFiveHundredthsLower) {
    auto* cheeky = Take<EnemyCheeky>(NormalType::EnemyCheeky, Vec3(0, 0, 20));
    // Equal minimum and maximum take the chance out of the payout, so a dodge yields exactly 2
    // coins.
    cheeky->minCoinWhenHit = cheeky->maxCoinWhenHit = 2;
    HealthBarController* bar = cheeky->healthBarInstance.Get();
    ASSERT_NE(bar, nullptr);
    // Reaching the threshold is enough: 0.90 dodges and lowers it to 0.85, while 0.87 is above
    // that and does nothing. A single update lowers it by one step however far the bar has fallen,
    // so 0.30 brings it from 0.75 to 0.70 and not further.
    const struct {
        float progress;
        bool dodges;
        float thresholdAfter;
    } rows[] = {
        {0.95f, false, 0.90f}, {0.90f, true, 0.85f},  {0.87f, false, 0.85f}, {0.849f, true, 0.80f},
        {0.81f, false, 0.80f}, {0.799f, true, 0.75f}, {0.30f, true, 0.70f},  {0.29f, true, 0.65f},
    };
    // Followed by the test itself and turned over on each dodge, so the starting side does not
    // matter.
    int direction = cheeky->direction;
    for (const auto& row : rows) {
        const size_t coins = ActiveCoins();
        bar->progress = row.progress;
        // Called directly, so that the reaction to the bar set above can be checked before another
        // frame passes.
        cheeky->UpdatePosition();
        EXPECT_NEAR(cheeky->currentHitTreshold, row.thresholdAfter, 1e-4f) << "at " << row.progress;
        EXPECT_EQ(ActiveCoins() - coins, row.dodges ? 2u : 0u) << "at " << row.progress;
        if (row.dodges) direction = -direction;
        EXPECT_EQ(cheeky->direction, direction) << "at " << row.progress;
        // Lets the sidestep finish before its end point is compared.
        w.Step(0.6f);
        if (row.dodges) {
            const float x = cheeky->transform().position().x;
            EXPECT_TRUE(std::fabs(x - 3.0f * direction) < 1e-3f || std::fabs(x - 4.0f * direction) < 1e-3f)
                << "x " << x;
        }
    }
}

TEST_F(Kinds, CheekyIsHurtAnywhereOnTheScreenAndPaysCoinsWhenDestroyed) {
    auto* cheeky = Take<EnemyCheeky>(NormalType::EnemyCheeky, Vec3(0, 0, 20));
    // Fixed at five coins, and with the power-up chance at zero the total of six below is exact.
    cheeky->minCoinWhenDestroyed = cheeky->maxCoinWhenDestroyed = 5;
    cheeky->powerUpDropProbability = 0.0f;
    // Still false when the bullet strikes, so the damage that follows shows that this kind does
    // not depend on the detector.
    EXPECT_FALSE(cheeky->shootable);
    HitOnce(Vec3(0, 1, 20), 100);
    EXPECT_EQ(cheeky->currentHealth, cheeky->enemyHP - 100) << "no detector needed";
    // One hit brings the count to 2, so it starts from 1, which matters to kinds that react at a
    // multiple of it.
    EXPECT_EQ(cheeky->currentHitCount, 2);
    // A shield ball does not hurt it.
    TestBullet* shield = w.Bullet(Vec3(0, 1, 20), 100, 10.0f, CONSTANTS::LAYER_SHIELD_BULLETS);
    w.FixedSteps(1);
    // A count of zero means that the ball was not taken as a hit at all, not just that it did
    // little damage.
    EXPECT_EQ(shield->afterHits, 0);
    shield->gameObject().SetActive(false);

    const size_t coins = ActiveCoins();
    cheeky->ApplyDamage(cheeky->currentHealth, "all");
    EXPECT_FALSE(cheeky->gameObject().activeSelf());
    EXPECT_EQ(ActiveCoins() - coins, 6u) << "five of its own and the common drop";
}

TEST_F(Kinds, PortalJumpsOnItsHitCountAndNeverWithZero) {
    // The count starts at 1, so the first jump comes one hit early: with 5, four hits make the
    // count 5 and cause one jump, and nine make it 10 and cause two. With 3, eight hits run
    // through 3, 6 and 9. With 1, each of the three hits causes a jump, and 0 turns jumping off.
    const struct {
        int hitCountBeforeReact;
        int hits;
        int jumps;
    } rows[] = {{5, 3, 0}, {5, 4, 1}, {5, 9, 2}, {3, 8, 3}, {0, 12, 0}, {1, 3, 3}};
    for (const auto& row : rows) {
        // This spot lies outside the area the portal jumps into, so a jump cannot end where it
        // began and go unnoticed.
        auto* portal = Take<EnemyPortal>(NormalType::EnemyPortal, Vec3(20, 0, 40));
        portal->hitCountBeforeReact = row.hitCountBeforeReact;
        portal->currentHitCount = 1;
        // Parked far from the portal, so the direct calls below are its only hits and physics adds
        // none.
        GameObject* bullet = w.Volume("bullet", CONSTANTS::LAYER_BULLETS, Vec3(100, 0, 100), 0.5f);
        bullet->AddComponent<TestBullet>()->damage = 1;
        Collider& c = *bullet->GetComponent<Collider>();
        int jumps = 0;
        for (int i = 0; i < row.hits; ++i) {
            // Put back before each hit, one unit further along z, so a jump shows as any change
            // from this exact position.
            const Vec3 before(20, 0, 40 + static_cast<float>(i));
            portal->transform().SetPosition(before);
            portal->OnTriggerEnter(c);  // a bullet coming in: the portal needs no detector
            // Allows the jump to finish, including its return to full scale, before the position
            // is read.
            w.Step(0.5f);
            const Vec3 p = portal->transform().position();
            if (p != before) {
                ++jumps;
                // The target is a whole number in x, from -6 to 5, with z from 10 to 19.
                EXPECT_TRUE(p.x >= -6 && p.x <= 5 && p.z >= 10 && p.z <= 19 && p.x == std::floor(p.x))
                    << p.x << ", " << p.z;
                EXPECT_FLOAT_EQ(portal->transform().localScale().x, 1.0f);
            }
        }
        EXPECT_EQ(jumps, row.jumps) << "every " << row.hitCountBeforeReact << ", " << row.hits << " hits";
        // The bullet does 1 damage, so the health lost equals the number of hits, including those
        // that caused a jump.
        EXPECT_EQ(portal->currentHealth, portal->enemyHP - row.hits);
        portal->gameObject().SetActive(false);
        bullet->SetActive(false);
    }
}

TEST_F(Kinds, PortalCountCarriesOverToItsNextLife) {
    auto* portal = Take<EnemyPortal>(NormalType::EnemyPortal, Vec3(20, 0, 40));
    GameObject* bullet = w.Volume("bullet", CONSTANTS::LAYER_SHIELD_BULLETS, Vec3(100, 0, 100), 0.5f);
    bullet->AddComponent<TestBullet>()->damage = 1;
    // Three hits take the count from 1 to 4, one short of the shipped interval of 5. Shield balls
    // count here like other bullets.
    for (int i = 0; i < 3; ++i) portal->OnTriggerEnter(*bullet->GetComponent<Collider>());
    portal->gameObject().SetActive(false);
    auto* again = Take<EnemyPortal>(NormalType::EnemyPortal, Vec3(20, 0, 40));
    ASSERT_EQ(again, portal);
    portal->OnTriggerEnter(*bullet->GetComponent<Collider>());  // the 4th hit over two lives
    w.Step(0.5f);
    // Had the count started over with the new life, this single hit would have made it 2 and the
    // portal would still be in its place.
    EXPECT_NE(portal->transform().position(), Vec3(20, 0, 40));
}

TEST_F(Kinds, SnakeEnemiesSetOffAlongTheirPathAFifthOfASecondApartAndLeaveAtItsEnd) {
    WaveDef def;
    def.name = "snake";
    def.kind = WaveKind::Snake;
    // All four slots share one point, so the enemies can be told apart only by the time they set
    // off.
    def.slots.assign(4, Vec3(0, 0, 6));
    def.enemyType = {NormalType::EnemyGalaga};
    def.numberOfEnemy = 4;
    GameObject* g = Instantiate(MakeWaveTemplate(def).prefab);
    g->transform().SetPosition(Vec3(0, 0, 32));
    auto* wave = g->GetComponent<EnemyWaveSnakesManager>();
    wave->SpawnEnemy(w.master, false);
    std::vector<EnemyGalaga*> snake;
    for (const auto& slot : wave->enemySpawnerLocation)
        snake.push_back(slot->activeEnemy->GetComponent<EnemyGalaga>());
    ASSERT_EQ(snake.size(), 4u);
    // The end of the path is read at the close of the test, and back() needs at least one point.
    ASSERT_FALSE(snake[0]->pathArray.empty());

    // The path turns off the start's x at once; until an enemy's turn comes it keeps the
    // slot's x (its drift only carries it down the screen).
    const float start = Time::time();
    // -1 marks an enemy that has not moved sideways yet, so only its first change of x is
    // recorded.
    std::vector<float> setOff(snake.size(), -1.0f);
    while (Time::time() - start < 1.0f) {
        w.Frames(1);
        for (size_t i = 0; i < snake.size(); ++i)
            if (setOff[i] < 0 && snake[i]->transform().position().x != 0.0f) setOff[i] = Time::time() - start;
    }
    for (size_t i = 0; i < snake.size(); ++i)
        EXPECT_NEAR(setOff[i], 0.2f * static_cast<float>(i), 1.5f * World::kFrame) << "enemy " << i;

    // One second has passed in the loop above, so this ends 0.1 s after the first enemy's path.
    // The last set off 0.6 s later and is gone only at 10.6 s, before the next check at 10.7 s.
    w.Step(EnemyGalaga::kPathSeconds - 1.0f + 0.1f);  // 10.1 s in
    EXPECT_FALSE(snake[0]->gameObject().activeSelf());
    EXPECT_TRUE(snake[3]->gameObject().activeSelf()) << "the last one is still on its way";
    w.Step(0.6f);
    for (EnemyGalaga* e : snake) EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_NEAR(snake[0]->transform().position().x, snake[0]->pathArray.back().x, 1e-3f);
    EXPECT_EQ(shootTotal, 0) << "leaving at the end is no destruction";
    EXPECT_EQ(ActiveCoins(), 0u);
}

TEST_F(Kinds, BombLeavesAnExplosionThatHurtsEachEnemyTouchingItOnce) {
    w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 14), 30.0f);
    auto* bomb = Take<EnemyBomb>(NormalType::EnemyBomb, Vec3(2, 0, 14));
    // Two enemies stand 1.5 units from the bomb on different sides, and the third 8 units away
    // serves as the control.
    Enemy* near1 = w.TakeEnemy(NormalType::Enemy03, Vec3(3.5f, 0, 14));
    Enemy* near2 = w.TakeEnemy(NormalType::Enemy03, Vec3(2, 0, 15.5f));
    Enemy* far = w.TakeEnemy(NormalType::Enemy03, Vec3(-6, 0, 14));
    // Lets the detector contact register before the explosion, as an enemy has to be shootable to
    // be hurt by it.
    w.FixedSteps(2);
    ASSERT_TRUE(bomb->explodeRadarTemplate.valid());
    bomb->ApplyDamage(bomb->currentHealth, "all");
    // The explosion is a separate object, looked up by the name of its template, and stays where
    // the bomb was after the bomb is gone.
    GameObject* blast = w.engine().scene().Find(bomb->explodeRadarTemplate.name());
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().position(), Vec3(2, 0, 14));
    // Several fixed steps of contact give a repeated hit the chance to show itself.
    w.FixedSteps(5);
    EXPECT_LT(near1->currentHealth, near1->enemyHP);
    EXPECT_EQ(near1->currentHealth, near2->currentHealth) << "one hit each";
    EXPECT_EQ(far->currentHealth, far->enemyHP);
}

// Where each moving kind is some time into its life (from 20 high, the drop falls in 0.5 s
// with in-quad easing; the hop and swing ends come on the dot).
TEST_F(Kinds, DropJumpAndSwayMoveOnTheirOwnClockEveryLife) {
    // With in-quad easing half of the 0.5 s fall covers a quarter of the way, so at 0.25 s the
    // height is 20 - 5 = 15. The hop peaks at 2 every 0.6 s, beginning at 0.3 s, and the swing
    // changes between 4 and -4 once a second.
    const struct {
        NormalType type;
        float at;
        int axis;  // 0 x, 1 y, 2 z
        float expected;
    } rows[] = {
        {NormalType::EnemyDrop, 0.25f, 1, 15.0f}, {NormalType::EnemyDrop, 0.5f, 1, 0.0f},
        {NormalType::EnemyDrop, 1.0f, 2, 10.0f},  {NormalType::EnemyDrop, 3.0f, 2, -10.0f},
        {NormalType::EnemyJumpy, 0.3f, 1, 2.0f},  {NormalType::EnemyJumpy, 0.6f, 1, 0.0f},
        {NormalType::EnemyJumpy, 0.9f, 1, 2.0f},  {NormalType::EnemyJumpy, 1.2f, 1, 0.0f},
        {NormalType::EnemySway, 1.0f, 0, 4.0f},   {NormalType::EnemySway, 2.0f, 0, -4.0f},
        {NormalType::EnemySway, 3.0f, 0, 4.0f},   {NormalType::EnemySway, 4.0f, 0, -4.0f},
    };
    // The second round runs on reused enemies, so a motion left over from the first life, or one
    // that failed to restart, misses its row.
    for (int life = 0; life < 2; ++life) {
        for (const auto& row : rows) {
            Enemy* e = w.TakeEnemy(row.type, Vec3(0, 0, 10));
            w.Step(row.at);  // the motion starts in its first frame
            const Vec3 p = e->transform().position();
            EXPECT_NEAR(p[row.axis], row.expected, 0.05f)
                << NormalTypeName(row.type) << " at " << row.at << " s, life " << life;
            e->gameObject().SetActive(false);
        }
    }
    // The drop leaves by itself at the end of its rush.
    Enemy* drop = w.TakeEnemy(NormalType::EnemyDrop, Vec3(0, 0, 10));
    // A little past the 3 s at which the rush ends, and again without counting as a destruction.
    w.Step(3.1f);
    EXPECT_FALSE(drop->gameObject().activeSelf());
    EXPECT_EQ(shootTotal, 0);
}

TEST_F(Kinds, SweepersMoveOnlyByTheirLoopingAnimationWithTheirBar) {
    for (NormalType type : {NormalType::EnemySweep, NormalType::EnemySweepRound}) {
        Enemy* e = w.TakeEnemy(type, Vec3(1, 0, 30));
        e->currentEnemySpeed = 6.0f;  // a drift would show; a sweeper has none
        auto* motion = e->GetComponent<EnemySweepMotion>();
        ASSERT_NE(motion, nullptr);
        // The anchor is read after one frame of play and must be the position the enemy was given.
        w.Frames(1);
        const Vec3 anchor = motion->anchor;
        EXPECT_EQ(anchor, Vec3(1, 0, 30));
        // Whole periods bring it back over its start, lower by the descent.
        for (int periods = 1; periods <= 3; ++periods) {
            w.Step(motion->period);
            // Uses the motion's own elapsed time, since the descent follows that clock and not the
            // sum of the steps taken here.
            const float t = motion->motion.Elapsed(true);
            const Vec3 p = e->transform().position();
            EXPECT_NEAR(p.x, anchor.x, 0.2f) << NormalTypeName(type) << " after " << periods;
            EXPECT_NEAR(p.z, anchor.z - motion->descentSpeed * t, 0.2f) << NormalTypeName(type);
        }
        // A quarter of the way round it is at its widest.
        w.Step(motion->period * 0.25f);
        // Compared without its sign, so both sweeping kinds pass whichever side they swing to
        // first.
        EXPECT_NEAR(std::fabs(e->transform().position().x - anchor.x), motion->width, 0.1f);
        // The bar goes with it.
        e->healthBarInstance->gameObject().SetActive(true);
        // The bar is switched on by hand and needs frames to follow; the looser 0.3 allows for the
        // enemy moving on meanwhile.
        w.Frames(2);
        EXPECT_NEAR(e->healthBarInstance->transform().position().x, e->transform().position().x, 0.3f);
        e->gameObject().SetActive(false);
    }
}

}  // namespace

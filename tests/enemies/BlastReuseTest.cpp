// Blasts, missiles and their markers are kept by their templates and shown again: a reused
// bomb explosion looks and hurts like a new one, and once the first uses have been seen a
// round of explosions and missile shots allocates nothing.
#include <gtest/gtest.h>

#include "enemies/BulletEnemyExplode.h"
#include "enemies/EffectFireball.h"
#include "enemies/EnemyGunMissile.h"
#include "platform/render/MeshRenderer.h"
#include "scene/WeaponsScene.h"
#include "support/AllocCounter.h"
#include "support/EnemyFixture.h"

namespace {

// Checks that explosions, missiles and markers kept for reuse behave like new ones and stop
// allocating once warm. The fixture places three enemies around the blast point and a fourth out
// of its reach, all with far too much health to die. The first test sets off one bomb explosion
// per round, letting each finish before the next, and compares object identity, look, damage and
// events. The second runs two warm-up rounds of blasts and missiles and counts heap allocations in
// the third.
struct Blasts : ::testing::Test {
    // Members are built in order, so this copy is taken before EnemyWorld's constructor can
    // install a reader of its own; SetUp puts it back. Moving it below w would lose that.
    std::function<bool(Collider&, BulletHit&)> realReader = Enemy::readBullet;  // the explosion is a real bullet
    EnemyWorld w;
    int bombEvents = 0;
    Enemy* near[3] = {};
    Enemy* far = nullptr;

    void SetUp() override {
        Enemy::readBullet = realReader;
        w.Frames(1);
        w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 10), 30.0f);
        // Each spot is 1.5 from the blast centre at (0, 0, 10); the far enemy stands 8 away.
        const Vec3 at[3] = {Vec3(-1.5f, 0, 10), Vec3(1.5f, 0, 10), Vec3(0, 0, 11.5f)};
        for (int i = 0; i < 3; ++i) near[i] = Sturdy(w.TakeEnemy(NormalType::Enemy01, at[i]));
        far = Sturdy(w.TakeEnemy(NormalType::Enemy01, Vec3(8, 0, 10)));
        w.FixedSteps(2);
    }
    // At 1000 damage a hit, ten million health outlasts all rounds, so the same enemies can be
    // measured throughout.
    static Enemy* Sturdy(Enemy* e) {
        e->maxHealth = e->enemyHP = e->currentHealth = 10000000;  // level 1: no scaling
        return e;
    }
    // Gives null while the template has kept nothing yet. Looking at the first entry is enough
    // when one object is in use at a time.
    static GameObject* FirstKept(const Prefab& p) {
        return p.Kept() && !p.Kept()->empty() ? (*p.Kept())[0].Get() : nullptr;
    }
};

TEST_F(Blasts, AReusedBombExplosionShowsItsFireballAgainAndHitsEachTouchingEnemyOnce) {
    EventManager::StartListening(CONSTANTS::M_SHOOT_ENEMY_BOMB_TOTAL,
                                 EventListener(&w, "bomb", [this] { ++bombEvents; }));
    const Prefab explosion = BombExplosionTemplate();
    GameObject* first = nullptr;
    GameObject* firstEffect = nullptr;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int before[3];
        // An enemy's first hit starts it at full health.
        for (int i = 0; i < 3; ++i) before[i] = near[i]->firstShot ? near[i]->currentHealth : near[i]->enemyHP;
        const int farBefore = far->currentHealth;
        const int eventsBefore = bombEvents;

        BulletEnemyExplode* boom = BulletEnemyExplode::Spawn(explosion, Vec3(0, 0, 10), 1000);
        ASSERT_NE(boom, nullptr);
        // Looked up before any step, so the effect must already be showing when Spawn returns.
        GameObject* effect = FirstKept(boom->explosionEffect);
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(effect->activeSelf());
        if (round == 0) {
            first = &boom->gameObject();
            firstEffect = effect;
        } else {
            EXPECT_EQ(&boom->gameObject(), first) << "the explosion of the last round is used again";
            EXPECT_EQ(effect, firstEffect) << "and so is its effect";
        }

        // The fireball starts small and opaque, then swells and fades.
        auto* ball = effect->GetComponentInChildren<EffectFireball>();
        ASSERT_NE(ball, nullptr);
        MeshRenderer* look = ball->GetComponent<MeshRenderer>();
        // A reused fireball was left swollen and faded by the round before, so these checks fail
        // if its size or colour is not set back.
        const float startAlpha = look->material().color.a;
        EXPECT_GT(startAlpha, 0.0f);
        EXPECT_NEAR(ball->transform().localScale().x, ball->fromSize, 1e-4f);

        w.FixedSteps(3);
        EXPECT_FALSE(boom->gameObject().activeSelf()) << "ended with the step it hit in";
        // Several fixed steps have run, yet the loss must be exactly 1000: staying in touch does
        // not hurt an enemy twice.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(before[i] - near[i]->currentHealth, 1000) << "enemy " << i;
        EXPECT_EQ(far->currentHealth, farBefore);
        // One event per enemy hit, so three for each explosion.
        EXPECT_EQ(bombEvents - eventsBefore, 3);

        w.Step(ball->duration * 0.5f);
        // The size must be past the midpoint: growing from 1 to 3, it would have to be above 2.
        EXPECT_GT(ball->transform().localScale().x, ball->fromSize + 0.5f * (ball->toSize - ball->fromSize));
        EXPECT_LT(look->material().color.a, startAlpha);
        // Without this wait the effect would still be in use at the next Spawn, and the identity
        // checks above could not hold.
        w.Step(1.5f);  // the effect has been shown and put away
        EXPECT_FALSE(effect->activeSelf());
    }
}

TEST_F(Blasts, AWarmRoundOfExplosionsAndMissilesAllocatesNothing) {
    const Prefab explosion = BombExplosionTemplate();
    GameObject* tube = Instantiate(MissileLauncherTemplate(), Vec3(0, 2, 20), Quat(1, 0, 0, 0));
    auto* launcher = tube->GetComponent<EnemyGunMissile>();
    ASSERT_NE(launcher, nullptr);
    // The second blast is centred on the far enemy, so all four take damage. The two shots start
    // 0.25 s apart and are in the air together, which needs two missiles and two markers at once.
    auto round = [&] {
        BulletEnemyExplode::Spawn(explosion, Vec3(0, 0, 10));
        BulletEnemyExplode::Spawn(explosion, Vec3(8, 0, 10));
        launcher->StartShootWithDelay(0.25f);
        launcher->StartShootWithDelay(0.5f);
        w.Step(4.0f);  // landed, blasts shown
        w.Step(1.5f);  // and put away
    };
    // The warm-up has to be the same round as the counted one, so that the kept objects already
    // cover its peak use.
    round();
    round();
    // Read before counting starts, into a plain array that takes no heap memory.
    int health[4];
    for (int i = 0; i < 3; ++i) health[i] = near[i]->currentHealth;
    health[3] = far->currentHealth;
    AllocCounter::Scope scope;
    round();
    EXPECT_EQ(scope.Allocations(), 0u);
    // Guards against a round that allocates nothing because nothing happened. The near enemies
    // must lose just as much as the far one, each group from its own blast.
    const int damage = health[3] - far->currentHealth;
    EXPECT_GT(damage, 0) << "the counted round still hurt, the second explosion too";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(health[i] - near[i]->currentHealth, damage) << "enemy " << i;
    // Still two after three rounds, so markers were reused and not added.
    EXPECT_EQ(launcher->missileTargetTemplate.Kept()->size(), 2u) << "two markers for two missiles in the air";
}

}  // namespace

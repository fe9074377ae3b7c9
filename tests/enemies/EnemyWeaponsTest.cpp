// Enemy weapons: the gun's shots (straight and aimed) and its pool, bullet damage by level,
// the radar, the shooting enemy's warning and firing rhythm, and the volumes that take
// enemy bullets back.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/BulletEnemy.h"
#include "enemies/BulletEnemyExplode.h"
#include "enemies/BulletEnemyLaserGrid.h"
#include "enemies/EnemyGunController.h"
#include "enemies/EnemyGunMissile.h"
#include "enemies/EnemyMissileTargetController.h"
#include "enemies/EnemyLaserGate.h"
#include "enemies/EnemyGunRadarController.h"
#include "enemies/EnemyShoot.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "player/PlayerFixtures.h"
#include "scene/WeaponsScene.h"
#include "support/EnemyFixture.h"

namespace {

// Runs enemy weapons in a small simulated world: a test takes an enemy or weapon from its pool or
// template, steps frames or fixed steps, then reads public fields and positions. The fixture makes
// two layer pairs collide, radar with player and bullet disabler with enemy bullets, and runs one
// frame before the test body. An enemy leads to its gun, and the gun's pool shows which bullets
// are active. The gate tests build on the same fixture, while the bomb, grid and missile tests
// create a world of their own. Positions run down the screen as z falls.
struct Weapons : ::testing::Test {
    EnemyWorld w;
    void SetUp() override {
        PhysicsWorld& physics = PhysicsWorld::Get();
        physics.SetLayersMeet(EnemyGunRadarController::kLayer, CONSTANTS::LAYER_PLAYER, true);
        physics.SetLayersMeet(CONSTANTS::LAYER_ENEMY_BULLET_DISABLER, CONSTANTS::LAYER_ENEMY_BULLET, true);
        w.Frames(1);
    }
    EnemyShoot* Shooter(NormalType type, Vec3 at) {
        Enemy* e = w.TakeEnemy(type, at);
        return e ? dynamic_cast<EnemyShoot*>(e) : nullptr;
    }
    static EnemyGunController& GunOf(EnemyShoot& e) { return *e.enemyGunInstance; }
    // Filters the pool by active objects, so the order is that of the pool and not of firing. That
    // is why back() is the newest shot just when a single bullet is in flight.
    static std::vector<BulletEnemy*> Flying(EnemyGunController& gun) {
        std::vector<BulletEnemy*> out;
        for (const auto& h : gun.bulletPool)
            if (h && h->gameObject().activeSelf()) out.push_back(h.Get());
        return out;
    }
};

// With out-quad easing the distance covered is 60 × (1 − (1 − t/4)²). At 2 s that is 45 units,
// which passes the 30 unit check. At 3.95 s it is about 59.99, inside the 0.05 tolerance, and the
// last short step takes the clock to 4.05 s, past the end of the flight.
TEST_F(Weapons, AStraightShotTravelsSixtyUnitsInFourSecondsAndIsThenReused) {
    // High enough that the whole flight stays above the disabler below the screen.
    EnemyShoot* e = Shooter(NormalType::EnemyShoot, Vec3(0, 0, 55));
    ASSERT_NE(e, nullptr);
    EnemyGunController& gun = GunOf(*e);
    EXPECT_FLOAT_EQ(gun.shootRate, 6.0f);
    EXPECT_FLOAT_EQ(gun.bulletTravelDuration, 4.0f);
    EXPECT_FLOAT_EQ(gun.bulletTravelDistance, -60.0f);
    // Taken before the first shot, so that the last check can show that two shots left the pool at
    // the size it had.
    const size_t pooled = gun.bulletPool.size();

    gun.Shoot();
    std::vector<BulletEnemy*> flying = Flying(gun);
    ASSERT_EQ(flying.size(), 1u);
    BulletEnemy* b = flying[0];
    const Vec3 from = b->transform().position();
    EXPECT_NEAR(from.z, gun.transform().position().z, 1e-4f);

    w.Step(2.0f);
    EXPECT_LT(b->transform().position().z, from.z - 30.0f);  // out-quad: most of the way by half time
    w.Step(1.95f);
    ASSERT_TRUE(b->gameObject().activeSelf());
    EXPECT_NEAR(b->transform().position().z, from.z - 60.0f, 0.05f);
    EXPECT_NEAR(b->transform().position().x, from.x, 1e-4f);
    w.Step(0.1f);
    EXPECT_FALSE(b->gameObject().activeSelf());

    gun.Shoot();
    flying = Flying(gun);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0], b) << "the next shot reuses the bullet that came back";
    EXPECT_EQ(gun.bulletPool.size(), pooled);
}

TEST_F(Weapons, ThePoolGrowsOnlyWhenEveryBulletIsInFlight) {
    EnemyShoot* e = Shooter(NormalType::EnemyShoot, Vec3(0, 0, 30));
    EnemyGunController& gun = GunOf(*e);
    const size_t pooled = gun.bulletPool.size();
    // Made when the gun woke: a 4 s flight with shots half a second apart at the quickest
    // (a new life's first shot) keeps at most 8 in the air, one more for the frame's edge.
    EXPECT_EQ(gun.BulletsInFlightAtMost(), 9);
    EXPECT_GE(pooled, 9u);
    // No frame runs inside this loop, so no bullet can finish its flight and come back. The first
    // shots use up the pooled bullets and the last two have to add one each.
    for (size_t i = 0; i < pooled + 2; ++i) gun.Shoot();
    EXPECT_EQ(gun.bulletPool.size(), pooled + 2);
    EXPECT_EQ(Flying(gun).size(), pooled + 2);
}

TEST_F(Weapons, BulletDamageFollowsTheLevelRule) {
    const struct {
        int level;
        int damage;
    } rows[] = {{1, 1000}, {2, 1750}, {3, 1750}, {4, 2500}, {10, 4750}};
    EnemyShoot* e = Shooter(NormalType::EnemyShoot, Vec3(0, 0, 30));
    EnemyGunController& gun = GunOf(*e);
    // Fixes the base damage so that the table does not depend on the value in the enemy's
    // template.
    gun.bulletDamage = 1000;
    for (const auto& row : rows) {
        w.level->currentLevel = row.level;
        gun.Shoot();
        BulletEnemy* b = Flying(gun).back();
        EXPECT_EQ(b->damage, row.damage) << "level " << row.level;
        // Returning the bullet leaves none in flight, so back() in the next round can only be the
        // new shot with the new level's damage.
        b->ReturnToPool();
    }
}

// The enemy first waits outside the detector to show that it is not yet shootable, then is moved
// inside. From there the loop watches three things frame by frame: when it became shootable, when
// a bullet left, and how red its body was at that moment.
TEST_F(Weapons, TheShootingEnemyWarnsRedAndFiresHalfASecondInThenEverySixSeconds) {
    GameObject* detector = w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 0), 30.0f);
    (void)detector;
    EnemyShoot* e = Shooter(NormalType::EnemyShoot, Vec3(0, 0, 40));
    ASSERT_NE(e, nullptr);
    w.Frames(3);
    EXPECT_FALSE(e->shootable);

    e->transform().SetPosition(Vec3(0, 0, 5));
    // A negative value means the enemy has not been seen shootable yet; the loop replaces it once.
    double entered = -1.0;
    std::vector<double> shots;
    std::vector<float> greenAtShot;  // the tint's green in the frame each shot left
    float lowestGreen = 1.0f;
    // The counter belongs to the class and not to this enemy, so a shot is recognised by a change
    // from the last value seen rather than by an absolute count.
    int64_t fired = BulletEnemy::bulletsFired;
    MeshRenderer* body = e->myRenderer.Get();
    ASSERT_NE(body, nullptr);
    // Shots are due about 0.5, 6.5 and 12.5 s after entry. Stopping at 14.5 s therefore catches
    // three of them and ends well before a fourth at about 18.5 s.
    while (Time::time() < 14.5f) {
        w.Frames(1);
        // The contact is found in a fixed step but seen here at the end of a frame, so the entry
        // time is set back by half a fixed step. The first interval also gets a wider tolerance,
        // 2.5 frames against 1.5.
        if (entered < 0 && e->shootable) entered = Time::time() - Time::fixedDeltaTime() * 0.5;
        const float g = body->material().color.g;
        lowestGreen = std::min(lowestGreen, g);
        if (BulletEnemy::bulletsFired != fired) {
            fired = BulletEnemy::bulletsFired;
            shots.push_back(Time::time());
            greenAtShot.push_back(lowestGreen);
        }
        // A young red tween means that a new warning has begun, so the minimum starts over. This
        // comes after the shot check, so a shot records the lowest green of its own warning and
        // not of an earlier one.
        if (e->redTween.IsActive() && e->redTween.elapsed < 0.1f) lowestGreen = 1.0f;
    }
    ASSERT_GE(entered, 0.0);
    ASSERT_EQ(shots.size(), 3u);
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(shots[0] - entered, 0.5, 2.5 * frame);
    EXPECT_NEAR(shots[1] - shots[0], 6.0, 1.5 * frame);
    EXPECT_NEAR(shots[2] - shots[1], 6.0, 1.5 * frame);
    for (float g : greenAtShot) EXPECT_LT(g, 0.05f) << "each shot leaves as the red tint peaks";
    // Between warnings the enemy is its own colour again.
    w.Step(0.3f);
    EXPECT_FLOAT_EQ(body->material().color.g, 1.0f);
}

// Covers two ways of stopping: crossing out of the detector and dying inside it. Between them the
// enemy re-enters, which also shows that a stopped gun starts again.
TEST_F(Weapons, LeavingTheDetectorOrBeingDestroyedStopsTheGun) {
    GameObject* detector = w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 0), 30.0f);
    EnemyShoot* e = Shooter(NormalType::EnemyShoot, Vec3(0, 0, 5));
    w.Step(1.0f);
    ASSERT_TRUE(GunOf(*e).activateShooting);
    e->transform().SetPosition(Vec3(0, 0, 60));
    w.FixedSteps(2);
    EXPECT_FALSE(GunOf(*e).activateShooting);

    e->transform().SetPosition(Vec3(0, 0, 5));
    w.Step(1.0f);
    ASSERT_TRUE(GunOf(*e).activateShooting);
    // Fires by hand, so that a bullet is surely in the air when the enemy dies, whatever the gun's
    // own timer is doing.
    GunOf(*e).Shoot();
    std::vector<BulletEnemy*> before = Flying(GunOf(*e));
    ASSERT_FALSE(before.empty());
    e->DestroyEnemy();
    EXPECT_FALSE(GunOf(*e).activateShooting);
    EXPECT_FALSE(e->gameObject().activeSelf());
    // Bullets already fired finish their flight.
    const float z = before[0]->transform().position().z;
    // Frames run after the enemy's object has been switched off, so any movement seen here belongs
    // to the bullet alone.
    w.Frames(5);
    EXPECT_TRUE(before[0]->gameObject().activeSelf());
    EXPECT_LT(before[0]->transform().position().z, z);
    (void)detector;
}

TEST_F(Weapons, TheRadarLendsThePlayerAsTargetAndTheGunFiresAtIt) {
    GameObject* player = w.Volume("player", CONSTANTS::LAYER_PLAYER, Vec3(6, 0, 10), 2.0f);
    EnemyShoot* e = Shooter(NormalType::EnemyShootTarget, Vec3(0, 0, 40));
    ASSERT_NE(e, nullptr);
    EnemyGunController& gun = GunOf(*e);
    // The target is not set by the test: the radar has to overlap the player's volume in the
    // physics step, which needs the layer pair enabled in SetUp.
    w.FixedSteps(2);
    ASSERT_EQ(gun.target.Get(), player);

    gun.Shoot();
    BulletEnemy* b = Flying(gun).back();
    const Vec3 from = b->transform().position();
    // The expected direction is worked out from the bullet's own starting point and not from the
    // enemy's, as the muzzle may sit apart from the enemy's centre. A dot product above 0.999
    // allows an error of about 2.6 degrees.
    const Vec3 d = glm::normalize(player->transform().position() - from);
    EXPECT_GT(glm::dot(b->transform().forward(), d), 0.999f) << "the bullet points where it flies";
    w.Step(1.0f);
    // 80 units in 2 s at an even pace.
    const Vec3 expected = from + d * 40.0f;
    // At 40 units a second one frame of travel is about 0.67 units, so a tolerance of 0.8 forgives
    // one frame of difference in when the flight started.
    EXPECT_NEAR(glm::length(b->transform().position() - expected), 0.0f, 0.8f);

    // The enemy turns to face its target; with the player gone from the radar it faces down again.
    w.Step(1.0f);
    Vec3 facing = e->transform().forward();
    Vec3 toPlayer = player->transform().position() - e->transform().position();
    // Height is dropped from both vectors, because the turn is compared in the ground plane and a
    // height difference would lower the dot product.
    toPlayer.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(Vec3(facing.x, 0, facing.z)), glm::normalize(toPlayer)), 0.99f);
    // Moving the player far down the field ends the radar overlap. The fixed steps report that to
    // the gun before LiveTarget is read, and the second that follows gives the enemy time to turn
    // back.
    player->transform().SetPosition(Vec3(0, 0, -500));
    w.FixedSteps(2);
    EXPECT_EQ(gun.LiveTarget(), nullptr);
    w.Step(1.0f);
    facing = e->transform().forward();
    EXPECT_LT(facing.z, -0.99f);
}

// A target exactly at the gun gives an aim vector of length zero, which has no direction to
// normalise. The bullet must keep a usable position and still end after its 2 s flight: active at
// 1.9 s, gone at 2.1 s.
TEST_F(Weapons, AnAimedShotAtATargetOnTheGunStaysPutForItsFlight) {
    EnemyShoot* e = Shooter(NormalType::EnemyShootTarget, Vec3(0, 0, 20));
    EnemyGunController& gun = GunOf(*e);
    GameObject* onGun = GameObject::Create("onGun");
    onGun->transform().SetPosition(gun.transform().position());
    // Sets the target directly, so the test needs neither a radar contact nor a player volume.
    gun.LockInTarget(onGun);
    gun.Shoot();
    BulletEnemy* b = Flying(gun).back();
    const Vec3 from = b->transform().position();
    w.Step(1.9f);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_NEAR(glm::length(b->transform().position() - from), 0.0f, 1e-4f);
    w.Step(0.2f);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(Weapons, ABulletReachingTheDisablerGoesBackToItsPool) {
    EnemyShoot* e = Shooter(NormalType::EnemyShoot, Vec3(0, 0, 30));
    EnemyGunController& gun = GunOf(*e);
    w.Volume("bulletDisabler", CONSTANTS::LAYER_ENEMY_BULLET_DISABLER, Vec3(0, 0, 10), 4.0f);
    gun.Shoot();
    BulletEnemy* b = Flying(gun).back();
    w.Step(1.0f);  // out-quad: past z = 10 well inside the first second
    EXPECT_FALSE(b->gameObject().activeSelf());
    // A free flight would cover 60 × (1 − 0.75²) = 26.25 units in this second, to about z = 3.8
    // counted from the enemy at z = 30. Being still above 5 shows that the bullet stopped at the
    // disabler, and that going back to the pool leaves its position alone.
    EXPECT_GT(b->transform().position().z, 5.0f);
}

TEST_F(Weapons, APausedGameHoldsBulletsWhereTheyAre) {
    EnemyShoot* e = Shooter(NormalType::EnemyShoot, Vec3(0, 0, 30));
    EnemyGunController& gun = GunOf(*e);
    gun.Shoot();
    BulletEnemy* b = Flying(gun).back();
    w.Step(0.5f);
    const Vec3 at = b->transform().position();
    Time::SetTimeScale(0.0f);
    // Ten seconds is far longer than the 4 s flight, so a bullet that ignored the time scale would
    // have gone by now.
    w.Step(10.0f);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(b->transform().position(), at);
    Time::SetTimeScale(1.0f);
    // Half a second was flown before the pause, so these 4 s take the bullet past its full flight
    // time. The scale has to be set back to 1 first, or it would hang here for good.
    w.Step(4.0f);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

// Here a bullet is made without a gun or a pool and launched with a velocity, a lifetime and a
// change of speed. Its direction stays (0.6, 0, −0.8) while the speed falls.
TEST_F(Weapons, LaunchedBulletsKeepTheirVelocityChangeSpeedAndExpire) {
    GameObject* g = GameObject::Create("patternBullet");
    g->transform().SetPosition(Vec3(0, 1, 10));
    auto* b = g->AddComponent<BulletEnemy>();
    b->Launch(Vec3(3, 0, -4), 2.0f, -1.0f);  // speed 5, slowing by 1 each second
    w.Step(1.0f);
    // Speed 5 falling to 4: 4.5 units along (0.6, 0, -0.8).
    EXPECT_NEAR(g->transform().position().x, 0.6f * 4.5f, 0.05f);
    EXPECT_NEAR(g->transform().position().z, 10.0f - 0.8f * 4.5f, 0.05f);
    EXPECT_NEAR(glm::length(b->velocity()), 4.0f, 0.02f);
    // Brings the age to 2.05 s, just past the 2 s lifetime given to Launch.
    w.Step(1.05f);
    EXPECT_FALSE(g->activeSelf());
}

}  // namespace

// The real scene: the pools hold the shooting enemies, their shots reach the player's hit
// rules and the scene's volumes take the bullets back.
TEST(WeaponsInPlay, AShootingEnemyAboveThePlayerHurtsItWithItsRealBullets) {
    InPlay w;
    Vehicle& v = w.vehicle();
    // Large health keeps the player alive through the hit, and the round number makes the damage
    // easy to read from the difference.
    v.maxHP = v.currentHP = 100000;
    GameObject* g = w.gm().masterPoolManagerInstance->GetNormalEnemyType(NormalType::EnemyShoot);
    ASSERT_NE(g, nullptr);
    auto* e = g->GetComponent<EnemyShoot>();
    ASSERT_NE(e, nullptr);
    e->maxHealth = 100000000;  // outlasts the player's fire
    // With no speed the enemy stays straight above the player, so its unaimed shot comes down on
    // the player's x.
    e->currentEnemySpeed = 0.0f;
    g->transform().SetPosition(Vec3(w.pos().x, 0, 15));
    const int64_t fired = BulletEnemy::bulletsFired;
    // Long enough for the first shot, due about 0.5 s after the enemy becomes shootable, to reach
    // the player, and far too short for the second one 6 s later. The exact count of one depends
    // on this.
    w.Step(1.5f);
    EXPECT_EQ(BulletEnemy::bulletsFired, fired + 1);
    EXPECT_EQ(v.currentHP, 100000 - 1000) << "one shot at level 1: its template damage";
    // The bullet that hit must be back as well, so no bullet of this pool is left active.
    for (const auto& b : e->enemyGunInstance->bulletPool) EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST(BombExplosion, HurtsEachTouchingHittableEnemyOnceAndRaisesEnemyBombPerHit) {
    // Read before EnemyWorld is built and assigned again right after, so that the bullet reader in
    // force during the test is the one from before the world existed. Swapping these lines would
    // lose it.
    const auto realReader = Enemy::readBullet;  // the explosion is a real player bullet
    EnemyWorld w;
    Enemy::readBullet = realReader;
    w.Frames(1);
    int bombEvents = 0;
    EventManager::StartListening(CONSTANTS::M_SHOOT_ENEMY_BOMB_TOTAL,
                                 EventListener(&w, "bomb", [&bombEvents] { ++bombEvents; }));
    w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 10), 30.0f);
    // These three stand 1.5 units from the blast centre at (0, 0, 10), while the fourth enemy is 8
    // units away and must stay unhurt.
    Enemy* near[3] = {w.TakeEnemy(NormalType::Enemy01, Vec3(-1.5f, 0, 10)),
                      w.TakeEnemy(NormalType::Enemy01, Vec3(1.5f, 0, 10)),
                      w.TakeEnemy(NormalType::Enemy01, Vec3(0, 0, 11.5f))};
    Enemy* far = w.TakeEnemy(NormalType::Enemy01, Vec3(8, 0, 10));
    for (Enemy* e : near) e->maxHealth = 100000;
    // Gives the detector time to make the enemies shootable before the blast, which the next check
    // insists on.
    w.FixedSteps(2);
    for (Enemy* e : near) ASSERT_TRUE(e->shootable);

    // Set before Spawn, since the damage is already scaled when Spawn returns: 1000 at level 4
    // becomes 2500.
    w.level->currentLevel = 4;
    BulletEnemyExplode* boom = BulletEnemyExplode::Spawn(BombExplosionTemplate(), Vec3(0, 0, 10), 1000);
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->damage, 2500);
    Handle<GameObject> boomObject(&boom->gameObject());
    // The explosion gets six fixed steps, yet the checks below allow just one hit per enemy: 2500
    // health lost and three events in total.
    w.FixedSteps(6);
    EXPECT_FALSE(boomObject->activeSelf()) << "ended with the step it hit in";
    for (Enemy* e : near) EXPECT_EQ(e->currentHealth, e->enemyHP - 2500);
    EXPECT_EQ(far->currentHealth, far->enemyHP);
    EXPECT_EQ(bombEvents, 3);
}

TEST(BombExplosion, OneThatTouchesNothingGoesAfterItsLifetime) {
    EnemyWorld w;
    w.Frames(1);
    // Made from the template without Spawn, so the damage comes from the component's own
    // explosionDamage, scaled for level 1.
    GameObject* made = Instantiate(BombExplosionTemplate(), Vec3(0, 0, 10), Quat(1, 0, 0, 0));
    Handle<GameObject> h(made);
    auto* e = made->GetComponent<BulletEnemyExplode>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->damage, Enemy::ScaleByLevel(e->explosionDamage, 1));
    w.Step(e->lifetime + 0.05f);
    EXPECT_FALSE(h->activeSelf());
}

// Adds gate access to the weapons fixture. A gate is one pooled object with two posts and a beam:
// damage goes to the posts, and the gate's own state follows from theirs.
struct Gates : Weapons {
    // Positions the gate after the pool has handed it out. Returns null when the pool gives
    // nothing, so callers assert before using it.
    EnemyLaserGate* Gate(NormalType type, Vec3 at) {
        GameObject* g = w.master->GetNormalEnemyType(type);
        if (!g) return nullptr;
        g->transform().SetPosition(at);
        return g->GetComponent<EnemyLaserGate>();
    }
    // Uses at(), so an index past the last post throws instead of reading outside the list.
    static EnemyLaserGateChildren& Post(EnemyLaserGate& gate, size_t i) { return *gate.laserGateChildrens.at(i); }
};

TEST_F(Gates, AGateThatLosesAPostLosesItsBeamAndTheOtherPostStillDrops) {
    w.Volume("detector", CONSTANTS::LAYER_ENEMY_DETECTOR, Vec3(0, 0, 20), 40.0f);
    EnemyLaserGate* gate = Gate(NormalType::EnemyLazerGateLong, Vec3(0, 0, 20));
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->laserGateChildrens.size(), 2u);
    ASSERT_TRUE(gate->IsBeamOn());
    w.FixedSteps(2);
    int shootTotal = 0;
    EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL, EventListener(&w, "t", [&shootTotal] { ++shootTotal; }));

    EnemyLaserGateChildren& left = Post(*gate, 0);
    EnemyLaserGateChildren& right = Post(*gate, 1);
    // Damage equal to the current health is exactly enough to destroy the post.
    left.ApplyDamage(left.currentHealth, "x");
    EXPECT_FALSE(left.gameObject().activeSelf());
    EXPECT_FALSE(gate->IsBeamOn());
    EXPECT_TRUE(right.gameObject().activeSelf());
    EXPECT_TRUE(gate->gameObject().activeSelf());
    EXPECT_EQ(shootTotal, 1);

    right.ApplyDamage(right.currentHealth, "x");
    EXPECT_EQ(shootTotal, 2) << "the remaining post is destroyed like any enemy (drop, ShootTotal)";
    // The gate is checked after a frame has run, not straight after the second post falls.
    w.Frames(1);
    EXPECT_FALSE(gate->gameObject().activeSelf()) << "a gate with no post left goes back to its pool";

    // Out of the pool again, whole.
    EnemyLaserGate* again = Gate(NormalType::EnemyLazerGateLong, Vec3(0, 0, 20));
    // The pool gives back the same object, so the references to both posts stay valid and the
    // checks below look at the restored originals, including their health.
    ASSERT_EQ(again, gate);
    EXPECT_TRUE(gate->IsBeamOn());
    EXPECT_TRUE(left.gameObject().activeSelf());
    EXPECT_TRUE(right.gameObject().activeSelf());
    EXPECT_EQ(left.currentHealth, left.enemyHP);
}

TEST_F(Gates, TheGateDriftsAtItsBaseSpeedCarryingItsPostsUntilAPostMeetsTheDisabler) {
    EnemyLaserGate* gate = Gate(NormalType::EnemyLazerGateShort, Vec3(0, 0, 30));
    ASSERT_NE(gate, nullptr);
    gate->SetInitialPosition(Vec3(-3.3f, 0, 30), true);
    EXPECT_EQ(gate->transform().position(), Vec3(-3.3f, 0, 30)) << "no fly-down";
    gate->currentEnemySpeed = 0.0f;  // not what the gate uses
    // Read after SetInitialPosition, so that the later difference holds the drift alone.
    const Vec3 post = Post(*gate, 0).transform().position();
    w.Step(1.0f);
    EXPECT_NEAR(gate->transform().position().z, 30.0f - gate->enemySpeed, 0.1f);
    EXPECT_NEAR(Post(*gate, 0).transform().position().z, post.z - gate->enemySpeed, 0.1f);

    // The volume is centred on one post and not on the gate, to show that a single post's contact
    // puts the whole gate away.
    w.Volume("disabler", CONSTANTS::LAYER_ENEMY_TRIGGER_DISABLER, Post(*gate, 0).transform().position(), 2.0f);
    w.FixedSteps(2);
    EXPECT_FALSE(gate->gameObject().activeSelf());
}

// At level 4 the factor is 2.5. The grid turns its base of 1000 into 2500, and the bars scale that
// result once more to 6250.
TEST(LaserGrid, BarsTakeTheGridDamageScaledAgainAndWarnForTwoPointSixSecondsThenBurnUntilFour) {
    EnemyWorld w;
    w.Frames(1);
    w.level->currentLevel = 4;
    GameObject* g = Instantiate(LaserGridTemplate(), Vec3(0, 0, 20), Quat(1, 0, 0, 0));
    auto* grid = g->GetComponent<BulletEnemyLaserGrid>();
    ASSERT_NE(grid, nullptr);
    grid->baseDamage = 1000;
    // Switching the object off and on runs the enabling step again, now with the base damage set
    // above; the instance was created before that value existed.
    g->SetActive(false);
    g->SetActive(true);  // enabled at level 4 with base 1000
    EXPECT_EQ(grid->damage, 2500);
    // The bars are read after this frame, because they get their damage and rate when the grid
    // starts.
    w.Frames(1);  // started
    ASSERT_FALSE(grid->bulletChildren.empty());
    for (const auto& bar : grid->bulletChildren) {
        EXPECT_EQ(bar->damage, 6250);
        EXPECT_FLOAT_EQ(bar->shootRate, grid->shootRate);
        EXPECT_FALSE(bar->IsLive());
    }

    BulletEnemyLaserGridChildren& bar = *grid->bulletChildren[0];
    const float start = Time::time();
    grid->StartAppearing();
    const float x = g->transform().localPosition().x;
    EXPECT_TRUE(x == -0.5f || x == 0.0f || x == 0.5f) << x;
    // The rows sit close on both sides of the two changes: 2.55 and 2.7 s around the start of
    // burning at 2.6, then 3.95 and 4.1 s around its end at 4.
    const struct {
        float at;
        bool live;
    } timeline[] = {{0.3f, false}, {1.2f, false}, {2.55f, false}, {2.7f, true}, {3.4f, true}, {3.95f, true},
                    {4.1f, false}};
    for (const auto& row : timeline) {
        // Each step is worked out from the common start time, so small overshoots of single steps
        // do not add up along the table.
        w.Step(start + row.at - Time::time());
        EXPECT_EQ(bar.IsLive(), row.live) << "at " << row.at << " s";
        EXPECT_EQ(bar.glow->isEmitting(), row.live) << "at " << row.at << " s";
        // The last live row, at 3.95 s, is left out of the opacity check; there just the live
        // state and the glow are compared.
        if (row.live && row.at < 3.5f) {
            EXPECT_NEAR(bar.gridMesh->material().color.a, 1.0f, 1e-3f) << "fully seen while live, at " << row.at;
        }
    }
}

TEST(MissileLauncher, OtherLaunchersLandOnWholeNumberedPointsOfTheField) {
    EnemyWorld w;
    w.Frames(1);
    for (int i = 0; i < 200; ++i) {
        // The argument cycles through 0.25, 0.5 and 0.75. Whatever it is, the point must be
        // whole-numbered, lie within x −5 to 4 and z 1 to 14, and sit on the ground.
        const Vec3 p = EnemyGunMissile::AimPoint(0.25f * static_cast<float>(1 + i % 3));
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.z, std::floor(p.z));
        EXPECT_GE(p.x, -5.0f);
        EXPECT_LE(p.x, 4.0f);
        EXPECT_GE(p.z, 1.0f);
        EXPECT_LE(p.z, 14.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST(MissileLauncher, TheFirstLauncherAimsAtThePlayerMarksTheGroundAndExplodesThereEvenAfterAHit) {
    InPlay w;
    Vehicle& v = w.vehicle();
    v.maxHP = v.currentHP = 100000;
    GameObject* tube = Instantiate(MissileLauncherTemplate(), Vec3(0, 2, 20), Quat(1, 0, 0, 0));
    auto* launcher = tube->GetComponent<EnemyGunMissile>();
    ASSERT_NE(launcher, nullptr);
    // Remembered before the launch, because the marker and the explosion are both compared with
    // the player's position at this moment.
    const Vec3 aim = w.pos();
    launcher->StartShootWithDelay(0.0f);

    EnemyMissileTargetController* marker = nullptr;
    // The marker is looked up among the world canvas's children without a frame in between: with
    // no delay it must exist as soon as the call returns.
    for (Transform* t : GameManager::WorldCanvas()->transform().children())
        if (auto* m = t->gameObject().GetComponent<EnemyMissileTargetController>()) marker = m;
    ASSERT_NE(marker, nullptr);
    Handle<GameObject> markerObject(&marker->gameObject());
    EXPECT_NEAR(marker->transform().position().x, aim.x, 1e-4f);
    EXPECT_NEAR(marker->transform().position().z, aim.z, 1e-4f);
    w.Step(0.3f);
    // The radar image pulses: 1.5 times its original size at 0.3 s and back to about its original
    // size at 0.75 s.
    EXPECT_NEAR(marker->radarImage->transform().localScale().x, 1.5f * marker->originalScale.x, 0.05f);
    w.Step(0.45f);
    EXPECT_NEAR(marker->radarImage->transform().localScale().x, marker->originalScale.x, 0.1f);

    w.Step(2.4f);  // 3.15 s: landed on the player
    EXPECT_EQ(v.currentHP, 100000 - 1500) << "the missile hurt the player on its way down";
    EXPECT_FALSE(markerObject->activeSelf()) << "put away with its missile";
    // The blast is found by object name, so renaming the object breaks this lookup. It must lie on
    // the ground at the remembered x and z even though the missile had already hit the player.
    GameObject* blast = w.engine().scene().Find("MissileExplosion");
    ASSERT_NE(blast, nullptr) << "it still explodes where it was going";
    EXPECT_NEAR(glm::length(blast->transform().position() - Vec3(aim.x, 0, aim.z)), 0.0f, 1e-3f);
}

TEST(LaserGrid, ALiveBarReachingTheBulletDisablerStaysWithItsGrid) {
    EnemyWorld w;
    // This test does not use the weapons fixture, so it has to enable the layer pair itself;
    // without it the bar and the disabler would not meet and the test would prove nothing.
    PhysicsWorld::Get().SetLayersMeet(CONSTANTS::LAYER_ENEMY_BULLET_DISABLER, CONSTANTS::LAYER_ENEMY_BULLET, true);
    w.Frames(1);
    GameObject* g = Instantiate(LaserGridTemplate(), Vec3(0, 0, 20), Quat(1, 0, 0, 0));
    auto* grid = g->GetComponent<BulletEnemyLaserGrid>();
    w.Frames(1);
    BulletEnemyLaserGridChildren& bar = *grid->bulletChildren[0];
    w.Volume("bulletDisabler", CONSTANTS::LAYER_ENEMY_BULLET_DISABLER, bar.transform().position(), 4.0f);
    grid->StartAppearing();
    // Three seconds falls in the burning phase between 2.6 and 4 s, so the bar is live while it
    // overlaps the disabler.
    w.Step(3.0f);
    EXPECT_TRUE(bar.IsLive());
    EXPECT_TRUE(bar.gameObject().activeSelf());
}

// Player bullets: the damage text, the straight missile's hit and explosion, the flame's
// repeat hits, and the homing rocket leaving its path at its second waypoint.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameManager.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "player/BulletKinds.h"
#include "player/GunKinds.h"
#include "player/PlayerFixtures.h"

namespace {

// Built like a template: the setup runs before the bullet wakes.
template <class B>
B* MakeBullet(Vec3 at, float radius = 0.3f, std::function<void(GameObject&, B&)> setup = nullptr) {
    // The recipe holds its own copies of the radius and the setup, and the setup runs last, when
    // the collider and the bullet component are already there to be changed. The position is set
    // only after Instantiate, so a bullet must not depend on it while waking.
    const Prefab p("Bullet", [radius, setup](Scene& s) {
        GameObject* g = s.CreateObject("Bullet");
        g->SetLayer(CONSTANTS::LAYER_BULLETS);
        g->AddComponent<SphereCollider>(radius);
        B* b = g->AddComponent<B>();
        if (setup) setup(*g, *b);
        return g;
    });
    GameObject* g = Instantiate(p);
    g->transform().SetPosition(at);
    return g->GetComponent<B>();
}

// Objects of that name in play (active, not being destroyed).
int Count(const std::string& name) {
    int n = 0;
    // A std::function rather than a plain lambda, because the walk calls itself by name. Children
    // of an inactive object are still visited, and each is judged by its own active flag.
    std::function<void(Transform&)> walk = [&](Transform& t) {
        const GameObject& g = t.gameObject();
        if (g.name() == name && g.activeSelf() && !g.IsDestroyPending()) ++n;
        for (Transform* c : t.children()) walk(*c);
    };
    for (Transform* r : Engine::Current().scene().roots()) walk(*r);
    return n;
}

TEST(BulletDamageText, MadeOnceFromTheFirstDamage) {
    World w;
    BulletLaser* laser = MakeBullet<BulletLaser>(Vec3(0, 0, -50));
    laser->SetDamageAmount(1234);
    // Damage is held in hundredths of the shown amount: 1234 reads as 12.34.
    EXPECT_EQ(laser->damageValue, GameManager::CurrencyToString(12.34f));
    laser->SetDamageAmount(1000);
    laser->SetDamageAmount(2000);
    EXPECT_EQ(laser->damage, 2000);
    EXPECT_EQ(laser->damageValue, GameManager::CurrencyToString(12.34f))
        << "a pooled bullet keeps its first text";

    // The orb and the explosion carry no text at all.
    BulletOrb* orb = MakeBullet<BulletOrb>(Vec3(0, 0, -50));
    orb->SetDamageAmount(1000);
    EXPECT_EQ(orb->damage, 1000);
    EXPECT_TRUE(orb->damageValue.empty());
    BulletMissileExplode* boom = MakeBullet<BulletMissileExplode>(Vec3(0, 0, -50));
    EXPECT_EQ(boom->damage, 100);  // its explosionDamage, taken when created
    boom->SetDamageAmount(5000);
    // The explosion ignores this setter, so 5000 changes nothing; its damage comes from
    // explosionDamage.
    EXPECT_EQ(boom->damage, 100);
    EXPECT_TRUE(boom->damageValue.empty());
}

TEST(BulletMissile, AHitAddsChargeOnceAndLeavesOneExplosionWithTheMissilesDamage) {
    World w;
    const Prefab blast("Blast", [](Scene& s) {
        GameObject* g = s.CreateObject("Blast");
        g->SetLayer(CONSTANTS::LAYER_BULLETS);
        g->AddComponent<SphereCollider>(2.0f);
        g->AddComponent<BulletMissileExplode>();
        return g;
    });
    // An enemy the blast reaches, and one beside the first that only the blast reaches.
    FixtureEnemy* struck = FixtureEnemy::At(Vec3(0, 0, 10));
    // At 2.2 to the side it is clear of the missile's 0.3 sphere. The blast's 2.0 sphere ends
    // short of its centre too, and touches it only through the enemy's own extent, so moving it or
    // changing either radius can break the test.
    FixtureEnemy* beside = FixtureEnemy::At(Vec3(2.2f, 0, 10), 0.5f);
    const int chargeBefore = w.gm().currentCharge;
    BulletMissileStraight* missile =
        MakeBullet<BulletMissileStraight>(Vec3(0, 0, 10), 0.3f, [&](GameObject&, BulletMissileStraight& m) {
            m.explodeRadarTemplate = blast;
            m.chargeValue = 3;
        });
    missile->SetDamageAmount(1600);
    w.Frames(10);
    // Three contacts happen, one by the missile and two by the blast, but only the missile's pays
    // its charge of 3.
    EXPECT_EQ(w.gm().currentCharge - chargeBefore, 3);
    ASSERT_EQ(struck->hits.size(), 2u) << "the missile, then its explosion";
    // The explosion takes over the missile's 1600, so the struck enemy gets 1600 + 1600.
    EXPECT_EQ(struck->TotalDamage(), 3200);
    ASSERT_EQ(beside->hits.size(), 1u);
    EXPECT_EQ(beside->hits[0].damage, 1600);
    EXPECT_EQ(Count("Blast"), 0) << "the explosion ends after its first contact";
    // The spent missile lingers, harmless, for 2 s before going back to its pool.
    EXPECT_TRUE(missile->gameObject().activeSelf());
    EXPECT_FALSE(missile->GetComponent<Collider>()->enabled());
    // The ten frames already run count toward the 2 s, so this step is sure to pass the end.
    w.Step(2.0f);
    EXPECT_FALSE(missile->gameObject().activeSelf());
    EXPECT_EQ(struck->hits.size(), 2u);
}

TEST(BulletThrower, AnEnemyInTheFlameIsHitOnEntryThenEveryQuarterSecondEachAddingCharge) {
    World w;
    const Prefab flame("Flame", [](Scene& s) {
        GameObject* g = s.CreateObject("Flame");
        g->SetLayer(CONSTANTS::LAYER_BULLETS);
        g->AddComponent<SphereCollider>(1.0f);
        g->AddComponent<BulletThrower>()->chargeValue = 2;
        return g;
    });
    const Prefab gunTemplate("Gun", [flame](Scene& s) {
        GameObject* g = s.CreateObject("Gun");
        auto* gun = g->AddComponent<GunThrower>();
        gun->bulletTemplates = {flame};
        // The first rate belongs to level 0, set below, and the flame takes it as the time between
        // repeat hits.
        gun->shootRate = {0.25f, 0.2f, 0.15f};
        gun->baseBulletDamage = 500;
        return g;
    });
    GunThrower* gun = Instantiate(gunTemplate)->GetComponent<GunThrower>();
    gun->SetAttackLevel(0);
    // The flame is held 1.2 above the gun, so this enemy is inside its 1.0 sphere from the start.
    FixtureEnemy* enemy = FixtureEnemy::At(Vec3(0, 1.2f, 0.5f));
    const int chargeBefore = w.gm().currentCharge;
    gun->StartShooting();
    w.Step(1.1f);
    // Hits fall at entry and then about 0.25, 0.5, 0.75 and 1.0 s later. Asking for four rather
    // than five leaves room for a late entry.
    ASSERT_GE(enemy->hits.size(), 4u);
    for (size_t i = 1; i < enemy->hits.size(); ++i)
        EXPECT_NEAR(enemy->hits[i].time - enemy->hits[i - 1].time, 0.25f, 0.021f) << "hit " << i;
    // Worked out from the hits really made, so it holds for four (8) or five (10) alike.
    EXPECT_EQ(w.gm().currentCharge - chargeBefore, 2 * static_cast<int>(enemy->hits.size()));
    EXPECT_TRUE(gun->bullet->gameObject().activeSelf()) << "the flame stays";

    // Stopping puts the flame out: no more hits.
    gun->StopShooting();
    // Counted after the stop, so the second that follows must add nothing at all.
    const size_t hits = enemy->hits.size();
    w.Step(1.0f);
    EXPECT_EQ(enemy->hits.size(), hits);
}

TEST(BulletHoming, AKnownTargetAtTheSecondWaypointTakesItOffItsPathAndTwoSecondsLaterItIsGone) {
    World w;
    // The target: seen, but out of reach of any contact (no collider).
    GameObject* target = GameObject::Create("Target");
    target->SetLayer(CONSTANTS::LAYER_ENEMY);
    target->transform().SetPosition(Vec3(20, 0, 30));
    // The radar is a child of the rocket, so it travels along, and its collider is handed over
    // before the rocket wakes. It is added enabled by this setup; the check below shows the rocket
    // has shut it.
    BulletHoming* rocket = MakeBullet<BulletHoming>(Vec3(0, 1, 1), 0.3f, [](GameObject& g, BulletHoming& h) {
        GameObject* radar = g.scene().CreateObject("HomingRadar", &g.transform());
        radar->SetLayer(HomingRadar::kLayer);
        h.homingRadarCollider = radar->AddComponent<SphereCollider>(6.0f);
        radar->AddComponent<HomingRadar>();
    });
    rocket->SetDamageAmount(1800);
    EXPECT_FALSE(rocket->homingRadarCollider->enabled()) << "the radar opens at the second waypoint";
    // Locking this early only makes the target known. The rocket acts on it when it reaches the
    // second waypoint.
    rocket->LockEnemyTarget(target);
    EXPECT_TRUE(rocket->pathTween().IsPlaying()) << "before the second waypoint the path goes on";

    float leftPathAt = -1.0f;
    // One frame at a time, so the checks below see the rocket on the very frame it leaves its
    // path. A time still at -1 after 60 frames means it never left.
    for (int i = 0; i < 60 && leftPathAt < 0.0f; ++i) {
        w.Frames(1);
        if (rocket->okToTargetEnemy) leftPathAt = Time::time();
    }
    ASSERT_GE(leftPathAt, 0.0f);
    EXPECT_FALSE(rocket->pathTween().IsPlaying());
    EXPECT_TRUE(rocket->homingRadarCollider->enabled());
    // About 12 ahead of the start, then off to the right toward the target.
    EXPECT_NEAR(rocket->transform().position().z, 13.0f, 2.0f);
    w.Step(0.3f);
    EXPECT_GT(rocket->transform().position().x, 5.0f);
    // 0.3 + 1.6 = 1.9 s since it left the path, still in play; the next 0.15 brings it to 2.05,
    // past the limit of 2.
    w.Step(1.6f);
    EXPECT_TRUE(rocket->gameObject().activeSelf());
    w.Step(0.15f);
    EXPECT_FALSE(rocket->gameObject().activeSelf()) << "removed 2 s after leaving its path";
}

}  // namespace

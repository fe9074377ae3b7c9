// Guns: damage by level, the fire timer and pool, rapid-fire levels, charge releases and
// the shot patterns of the kinds.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameManager.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "player/BulletKinds.h"
#include "player/GunKinds.h"
#include "support/World.h"
#include "world/EnemyManager.h"

namespace {

// The recipe keeps the name as a bare pointer and reads it when a bullet is made, so pass a string
// literal or something that outlives the prefab.
template <class B>
Prefab FixtureBullet(const char* name = "Bullet") {
    return Prefab(name, [name](Scene& s) {
        GameObject* g = s.CreateObject(name);
        g->SetLayer(20);
        g->AddComponent<SphereCollider>(0.3f);
        g->AddComponent<B>();
        return g;
    });
}

// A gun built like a template: fields are set before it wakes.
template <class G>
G* MakeGun(std::function<void(G&)> setup = nullptr) {
    // The defaults come first and the setup last, so a test can override any of them before the
    // gun wakes. SetAttackLevel(0) follows, and works out the damage from the base and the
    // strength in force at that moment.
    Prefab p("Gun", [setup](Scene& s) {
        GameObject* g = s.CreateObject("Gun");
        G* gun = g->AddComponent<G>();
        gun->bulletTemplates = {FixtureBullet<BulletController>()};
        gun->shootRate = {0.3f, 0.2f, 0.1f};
        gun->baseBulletDamage = 1000;
        if (setup) setup(*gun);
        return g;
    });
    G* gun = Instantiate(p)->template GetComponent<G>();
    gun->SetAttackLevel(0);
    return gun;
}

// The pool holds handles that may have gone empty, so each is tested before use.
int ActiveBullets(const GunController& g) {
    int n = 0;
    for (const auto& h : g.bulletPool)
        if (h && h->gameObject().activeSelf()) ++n;
    return n;
}

// Replaces the shot without calling the base, so no bullet is made and a test sees only how often
// and when the gun decides to fire. The timed shots reach it too, because Shoot is virtual.
template <class Base>
struct Counting : Base {
    int shots = 0;

protected:
    void Shoot() override { ++shots; }
};

World::Options NoScene() {
    World::Options o;
    o.buildScene = false;
    return o;
}

TEST(GunDamage, ScalesWithLevelAndStrength) {
    World w;
    struct Case {
        int base, level;
        float strength;
        int damage;
    };
    // Each level adds a tenth of the base: 1000 at level 5 gives 1500. The fraction is dropped,
    // not rounded: 333 * 1.2 = 399.6 gives 399.
    const Case cases[] = {
        {1000, 5, 1.0f, 1500}, {333, 0, 1.2f, 399}, {1000, 0, 1.5f, 1500}, {1000, 10, 1.0f, 2000}};
    for (const Case& c : cases) {
        // Must be set before the gun is made, since the damage is worked out when the level is set
        // and not at each shot.
        w.gm().strengthMultiplier = c.strength;
        GunController* g = MakeGun<GunController>([&](GunController& gun) { gun.baseBulletDamage = c.base; });
        g->SetAttackLevel(c.level);
        EXPECT_EQ(g->currentBulletDamage, c.damage) << c.base << " at level " << c.level;
    }
    w.gm().strengthMultiplier = 1.0f;
    // 1500 hundredths read as "15"; the wide gun shows seven times that, 105.
    EXPECT_EQ(MakeGun<GunController>()->GetBulletDamageWithAttackLevel(5), "15");
    EXPECT_EQ(MakeGun<GunWide>()->GetBulletDamageWithAttackLevel(5), "105");  // the seven-bullet total
}

TEST(GunFire, FirstShotOnTheFirstFrameThenOnTheTimerFromAReusedPool) {
    World w(NoScene());
    GunController* g = MakeGun<GunController>([](GunController& gun) { gun.shootRate = {0.5f, 0.4f, 0.3f}; });
    g->transform().SetPosition(Vec3(2, 0, 0));
    w.Frames(10);  // idle: nothing fired
    // The pool is filled by shooting, not in advance, so an idle gun owns no bullets.
    EXPECT_TRUE(g->bulletPool.empty());
    g->StartShooting();
    w.Frames(1);
    ASSERT_EQ(g->bulletPool.size(), 1u);
    const Vec3 start = g->bulletPool[0]->transform().position();
    EXPECT_NEAR(start.x, 2.0f, 1e-4f);
    EXPECT_NEAR(start.y, 1.2f, 1e-4f);
    // Placed 1 ahead of the gun; the flight may already have had this frame's step.
    EXPECT_GE(start.z, 1.0f - 1e-4f);
    EXPECT_LE(start.z, 2.0f);  // one sixtieth of an eased 45-unit flight is under 1
    EXPECT_EQ(g->bulletPool[0]->damage, 1000);
    w.Step(6.0f);
    // 1.5 s flights every 0.5 s: four in the air at most, and the pool stops growing.
    EXPECT_LE(g->bulletPool.size(), 4u);
    g->StopShooting();
    // Longer than one 1.5 s flight, so a bullet fired just before the stop has also gone back.
    w.Step(1.6f);
    EXPECT_EQ(ActiveBullets(*g), 0);
}

TEST(GunRapidFire, TwoPickUpsReachLevelTwoAndTheEndRestoresLevelZero) {
    World w(NoScene());
    GunController* g = MakeGun<GunController>();
    // The rates of levels 1, 2 and 2 again: the third pick-up finds the gun at its top level and
    // leaves it there.
    const float expected[] = {0.2f, 0.1f, 0.1f};
    for (float rate : expected) {
        g->ActivateRapidMode(5.0f);
        EXPECT_FLOAT_EQ(g->currentShootRate, rate);
        w.Step(1.0f);
    }
    EXPECT_EQ(g->gunLevel, 2);
    // Each pick-up starts the five seconds afresh. One second has already passed since the last,
    // so 1.0 + 4.1 is just beyond the end.
    w.Step(4.1f);  // five seconds after the last pick-up
    EXPECT_EQ(g->gunLevel, 0);
    EXPECT_FLOAT_EQ(g->currentShootRate, 0.3f);

    // A duration of zero means no end, not an instant one.
    g->ActivateRapidMode(0.0f);  // no end of its own
    w.Step(30.0f);
    EXPECT_EQ(g->gunLevel, 1);
}

TEST(GunRelease, BaseReleaseFiresCeilOfFiveTimesTheChargeAtTheShotInterval) {
    World w(NoScene());
    struct Case {
        float charge;
        int shots;
    };
    // The part shot is rounded up: 0.92 * 5 = 4.6 gives 5, and 0.1 * 5 = 0.5 still gives 1.
    for (const Case& c : {Case{0.92f, 5}, Case{1.0f, 5}, Case{0.5f, 3}, Case{0.1f, 1}}) {
        auto* g = MakeGun<Counting<GunController>>();
        g->ReleaseSecondaryCharge(c.charge);
        w.Frames(1);
        EXPECT_EQ(g->shots, 1);  // the first at once
        // One interval more than the remaining shots need, so the last is not missed by a frame.
        w.Step(0.3f * static_cast<float>(c.shots));
        EXPECT_EQ(g->shots, c.shots) << c.charge;
    }
}

TEST(GunRelease, RapidFireCutsOffAPendingRelease) {
    World w(NoScene());
    auto* g = MakeGun<Counting<GunController>>();
    g->ReleaseSecondaryCharge(1.0f);
    w.Frames(1);
    ASSERT_EQ(g->shots, 1);
    g->ActivateRapidMode(5.0f);
    // The rest of a release waits as a delayed call under this name; rapid fire must cancel it, or
    // the old shots would mix with the new rate.
    EXPECT_FALSE(g->IsInvoking("Shoot"));
    w.Step(2.0f);
    EXPECT_EQ(g->shots, 1);

    // The player's death does the same through StopReleasingSecondaryCharge.
    g->ReleaseSecondaryCharge(1.0f);
    w.Frames(1);
    g->StopReleasingSecondaryCharge();
    w.Step(2.0f);
    // One shot from each release, both cut off after their first.
    EXPECT_EQ(g->shots, 2);
}

TEST(GunRelease, MiniGunMultipliesTheFlooredShotCount) {
    World w(NoScene());
    struct Case {
        float charge;
        int shots;
    };
    // Here the count is rounded down and then multiplied by 30: 0.95 * 5 = 4.75 gives 4 * 30 =
    // 120, and 0.19 * 5 = 0.95 gives none.
    for (const Case& c : {Case{0.95f, 120}, Case{1.0f, 150}, Case{0.19f, 0}}) {
        auto* g = MakeGun<Counting<GunMiniGun>>([](GunMiniGun& m) { m.shootRate = {0.01f, 0.01f, 0.01f}; });
        g->ReleaseSecondaryCharge(c.charge);
        // 150 shots 0.01 apart take 1.5 s. At sixty frames a second that is more than one per
        // frame, so the delayed calls must catch up within a frame for the count to come out.
        w.Step(2.0f);
        EXPECT_EQ(g->shots, c.shots) << c.charge;
    }
}

TEST(GunRelease, WideThrowerSizesItsWaveAndSpreadByCharge) {
    World w(NoScene());
    struct Case {
        float charge;
        bool autoTarget;
        float width;
        int visible;
    };
    // More charge gives a wider wave and more visible bullets. With auto-targeting the charge no
    // longer decides it: 0.2 gets the same 8 and 5 as 0.7 does without.
    const Case cases[] = {
        {0.5f, false, 5.0f, 3}, {0.7f, false, 8.0f, 5}, {0.2f, false, 2.0f, 1}, {0.2f, true, 8.0f, 5}};
    for (const Case& c : cases) {
        GunWideThrower* g = MakeGun<GunWideThrower>([&](GunWideThrower& t) {
            t.invisibleBulletTemplate = FixtureBullet<BulletInvisibleWideThrower>("Wave");
            t.autoTarget = c.autoTarget;
        });
        g->ReleaseSecondaryCharge(c.charge);
        ASSERT_TRUE(g->invisibleBullet) << c.charge;
        EXPECT_FLOAT_EQ(g->invisibleBullet->transform().localScale().x, c.width) << c.charge;
        // The wave's damage grows by the charge itself: 0.5 gives 1.5 * 1000 = 1500.
        EXPECT_EQ(g->invisibleBullet->damage, static_cast<int>((c.charge + 1.0f) * 1000.0f));
        EXPECT_EQ(ActiveBullets(*g), c.visible) << c.charge;
        w.Step(1.6f);
        EXPECT_FALSE(g->invisibleBullet->gameObject().activeSelf());  // the wave slid 30 ahead and went back
    }
    GunWideThrower* weak = MakeGun<GunWideThrower>();
    weak->ReleaseSecondaryCharge(0.02f);
    // A charge this small sends nothing, not even a single visible bullet.
    EXPECT_TRUE(weak->bulletPool.empty());
}

TEST(GunRelease, LaserReleaseWidensAndStrengthensLaterShotsToo) {
    World w(NoScene());
    GunLaser* g = MakeGun<GunLaser>([](GunLaser& l) { l.bulletTemplates = {FixtureBullet<BulletLaser>()}; });
    g->ReleaseSecondaryCharge(1.0f);
    Bullet& beam = *g->bulletPool[0];
    EXPECT_FLOAT_EQ(beam.transform().localScale().x, 10.0f);
    EXPECT_FLOAT_EQ(beam.transform().localScale().z, 20.0f);
    // A full charge doubles the damage, (1 + 1) * 1000.
    EXPECT_EQ(beam.damage, 2000);
    EXPECT_FLOAT_EQ(beam.shootRate, 0.3f);
    g->FireOnce();
    // The gun keeps the raised damage after the release, so an ordinary shot has it as well.
    EXPECT_EQ(g->bulletPool.back()->damage, 2000);
}

TEST(GunRelease, OrbGrowsToTheFlooredChargeSize) {
    World w(NoScene());
    GunOrb* g = MakeGun<GunOrb>([](GunOrb& o) { o.bulletTemplates = {FixtureBullet<BulletOrb>()}; });
    g->ReleaseSecondaryCharge(0.95f);
    // Rounded down, 0.95 * 5 = 4.75 to 4, where the base release would round up to 5.
    EXPECT_EQ(g->orbSize, 4);
    // The orb grows into its size over a short time, so the scale is read a little later.
    w.Step(0.15f);
    EXPECT_NEAR(g->bulletPool[0]->transform().localScale().x, 4.0f, 1e-4f);
    EXPECT_TRUE(g->bulletPool[0]->damageValue.empty());  // orbs carry no text
}

TEST(GunPatterns, WideSendsSevenBulletsAlongThirtyUnitRays) {
    World w(NoScene());
    GunWide* g = MakeGun<GunWide>();
    g->FireOnce();
    ASSERT_EQ(g->bulletPool.size(), 7u);
    // Order: −5°, +5°, −10°, +10°, 0°, −15°, +15°.
    const Vec3 start = g->bulletPool[1]->transform().position();
    EXPECT_NEAR(start.x, 0.1f, 1e-4f);
    // Angles are read back between 0 and 360, so -5 appears as 355.
    EXPECT_NEAR(g->bulletPool[0]->transform().eulerAngles().y, 355.0f, 0.01f);
    // Just short of the 1.5 s flight, so the bullets are almost at their ends but not yet returned
    // to the pool.
    w.Step(1.49f);
    const Vec3 end = g->bulletPool[1]->transform().position();
    // The +5 degree ray: 30 * sin 5 = 2.6147 to the side and 30 * cos 5 = 29.8858 ahead.
    EXPECT_NEAR(end.x - start.x, 2.6147f, 0.02f);
    EXPECT_NEAR(end.z - start.z, 29.8858f, 0.05f);
    const Vec3 far = g->bulletPool[6]->transform().position() - g->transform().position();
    // The +15 degree ray, measured from the gun: it starts 0.3 to the side and travels 30 * sin 15
    // = 7.7646 further.
    EXPECT_NEAR(far.x, 0.3f + 7.7646f, 0.03f);

    GunWide* aimed = MakeGun<GunWide>([](GunWide& a) { a.autoTarget = true; });
    aimed->FireOnce();
    // An aimed wide shot sends five bullets instead of seven.
    EXPECT_EQ(aimed->bulletPool.size(), 5u);
}

TEST(GunPatterns, PlusSendsFourCopiesOutAndUsesThemAgainOnceTheyAreDone) {
    World w(NoScene());
    GunPlus* g = MakeGun<GunPlus>(
        [](GunPlus& p) { p.bulletTemplates = {FixtureBullet<BulletMissileExplode>("Star")}; });
    // Held by reference, so the counts below follow the list as later shots add copies to it.
    const std::vector<Handle<GameObject>>& copies = *g->currentBulletTemplate.Kept();
    auto flying = [&] {
        int n = 0;
        for (const auto& h : copies) n += h && h->activeSelf() && h->name() == "Bullets";
        return n;
    };
    g->FireOnce();
    w.Frames(1);
    EXPECT_EQ(flying(), 4);
    EXPECT_TRUE(g->bulletPool.empty()) << "not the gun's pool";
    // Two ahead, one to each side (50 units in 1.5 s).
    const Vec3 from = copies[2]->transform().position();
    w.Step(0.75f);
    // 50 units in 1.5 s is about 33 a second, so 0.75 s covers 25 and easily passes 20; z stays
    // put because this copy flies straight to the side.
    EXPECT_LT(copies[2]->transform().position().x - from.x, -20.0f);
    EXPECT_NEAR(copies[2]->transform().position().z, from.z, 1e-3f);
    EXPECT_NEAR(copies[3]->transform().eulerAngles().y, 90.0f, 0.01f);
    // A hit ends one early; the next shot takes it again, its old move stopped.
    copies[0]->SetActive(false);
    g->FireOnce();
    EXPECT_EQ(copies.size(), 7u) << "the hit one came back; three more were needed";
    // 0.75 + 0.8 = 1.55 s since the first shot, just past its 1.5 s flight, and only 0.8 s since
    // the second.
    w.Step(0.8f);
    EXPECT_EQ(flying(), 4) << "the first shot's three are done, the second's four fly";
    w.Step(0.8f);
    EXPECT_EQ(flying(), 0);
    g->FireOnce();
    EXPECT_EQ(copies.size(), 7u) << "all used again";
}

TEST(GunPatterns, ThrowerHoldsOneFlameOnTheGun) {
    World w(NoScene());
    GunThrower* g = MakeGun<GunThrower>(
        [](GunThrower& t) { t.bulletTemplates = {FixtureBullet<BulletThrower>("Flame")}; });
    g->StartShooting();
    // Asked twice on purpose: the flame already burning must be kept, not joined by another.
    g->StartShooting();
    ASSERT_EQ(g->bulletPool.size(), 1u);
    Bullet& flame = *g->bulletPool[0];
    // As a child of the gun the flame moves and turns with it.
    EXPECT_EQ(flame.transform().parent(), &g->transform());
    EXPECT_NEAR(flame.transform().localPosition().y, 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(flame.shootRate, 0.3f);
    EXPECT_TRUE(flame.GetComponent<Collider>()->enabled());
    EXPECT_FALSE(g->activateShooting);  // the timer stays off
    g->StopShooting();
    // Stopping shuts the collider, which is what ends the hits, while the flame stays in the pool
    // for the next start.
    EXPECT_FALSE(flame.GetComponent<Collider>()->enabled());
}

// Play asks every gun to start shooting every frame; a burning flame is not lit again, so
// its shot sound plays once per flame, not sixty times a second.
struct CountingThrower : GunThrower {
    int shots = 0;

protected:
    // Counts and then really shoots, unlike Counting, because the gun refuses a second lighting
    // only when a flame is in fact burning.
    void Shoot() override {
        ++shots;
        GunThrower::Shoot();
    }
};

TEST(GunPatterns, ThrowerAskedEveryFrameLightsItsFlameOnce) {
    World w(NoScene());
    auto* g = MakeGun<CountingThrower>([](GunThrower& t) {
        t.bulletTemplates = {FixtureBullet<BulletThrower>("Flame")};
    });
    // No frame runs between these calls, so the single shot comes from the gun's own state and not
    // from a timer.
    for (int frame = 0; frame < 60; ++frame) g->StartShooting();
    EXPECT_EQ(g->shots, 1);
    g->StopShooting();
    g->StartShooting();  // out: lit again
    EXPECT_EQ(g->shots, 2);
}

TEST(GunTargets, AutoTargetingKindsWithoutAnEnemy) {
    World w(NoScene());
    // Written for the base class, so the same setup serves each kind of gun.
    auto aim = [](GunController& g) { g.autoTarget = true; };
    GunController* base = MakeGun<GunController>(aim);
    GunHoming* homing = MakeGun<GunHoming>([](GunHoming& h) {
        h.autoTarget = true;
        h.bulletTemplates = {FixtureBullet<BulletHoming>()};
    });
    GunLaser* laser = MakeGun<GunLaser>(aim);
    // The casts give the list one common type, which a braced range needs.
    for (GunController* g : {base, static_cast<GunController*>(homing), static_cast<GunController*>(laser)})
        g->FireOnce();
    EXPECT_EQ(base->bulletPool.size(), 1u);  // straight ahead
    // Without a target the homing and laser guns hold their fire, while the base gun above shoots
    // straight ahead.
    EXPECT_TRUE(homing->bulletPool.empty());
    EXPECT_TRUE(laser->bulletPool.empty());

    // With an enemy in the zone, the missile goes straight at it in 0.2 s.
    GameObject* zone = GameObject::Create("EnemyManager");
    zone->AddComponent<EnemyManager>();
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->transform().SetPosition(Vec3(6, 0, 20));
    // Lets the manager start before its instance is used. The enemy is a bare object, so the test
    // enters it in the list by hand.
    w.Frames(1);
    EnemyManager::instance->enemyList.emplace_back(enemy);
    GunMissileStraight* missile = MakeGun<GunMissileStraight>(aim);
    missile->FireOnce();
    EXPECT_EQ(missile->target.Get(), enemy);
    w.Step(0.22f);
    const Vec3 p = missile->bulletPool[0]->transform().position();
    EXPECT_NEAR(p.x, 6.0f, 1e-3f);
    EXPECT_NEAR(p.z, 20.0f, 1e-3f);
    // The same laser that held its fire above shoots now, so the enemy is looked for at each shot
    // and not just once.
    laser->FireOnce();
    EXPECT_EQ(laser->bulletPool.size(), 1u);
}

}  // namespace

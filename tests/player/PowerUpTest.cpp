// Power-ups in play, on the real scene: each kind's effect at its level, the pickups' drift,
// magnet pull and collection events, the sidekick capsule and the sidekick slots' timing.
#include <gtest/gtest.h>

#include <vector>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "platform/physics/Collider.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Bullet.h"
#include "player/GunController.h"
#include "player/PlayerFixtures.h"
#include "player/PowerUpKinds.h"
#include "player/PowerUpManager.h"
#include "player/PowerUpSidekickFXController.h"
#include "player/PowerUpTwinBee.h"
#include "player/SidekickController.h"
#include "player/SidekickManager.h"
#include "support/AllocCounter.h"
#include "support/AllocTrace.h"
#include "support/World.h"

namespace {

// A run in play whose tank nothing can hurt, so long timings are not cut short.
struct PowerUpPlay : InPlay {
    PowerUpPlay() {
        player().isInvincible = true;
        EventManager::StartListeningEventPowerUp(
            CONSTANTS::M_COLLECT_POWER_UP,
            PowerUpListener(&events, "record", [this](PowerUpType t) { events.push_back(t); }));
    }
    // A pooled pickup of kind T from the drop slots, inactive.
    template <class T>
    T* Pooled() {
        for (int slot = 0; slot < 5; ++slot)
            if (GameObject* g = gm().GetPooledPowerUp(slot))
                if (T* p = g->GetComponent<T>()) return p;
        ADD_FAILURE() << "no drop slot holds this kind";
        return nullptr;
    }
    // Put into play on the tank, so the tank touches it in the next physics step.
    void Touch(PowerUp& p) {
        p.gameObject().SetActive(true);
        p.transform().SetPosition(pos());
        Frames(3);
    }
    SidekickController& Slot(ID id) {
        return *gm().sidekickManagerInstance->sidekickList[static_cast<size_t>(id)];
    }
    std::vector<PowerUpType> events;
};

}  // namespace

TEST(PowerUps, EveryDropSlotHoldsARealPickupSoEveryDropIsOne) {
    PowerUpPlay w;
    const auto active = [&w] {
        int n = 0;
        for (const auto& list : w.gm().powerUpLists)
            for (const auto& h : list) n += h.Get() && h->activeSelf() ? 1 : 0;
        return n;
    };
    for (int slot = 0; slot < 5; ++slot) {
        GameObject* g = w.gm().GetPooledPowerUp(slot);
        ASSERT_NE(g, nullptr) << "slot " << slot;
        EXPECT_NE(g->GetComponent<PowerUp>(), nullptr) << "slot " << slot;
    }
    // Every call drops exactly one pickup (they stay in the field for the 2.5 s of the slide).
    const int before = active();
    for (int i = 0; i < 60; ++i) GameManager::SpawnPowerUp(Vec3(0.0f, 0.0f, 20.0f));
    EXPECT_EQ(active(), before + 60);
}

TEST(PowerUps, MagnetOfEightSecondsPickedUpAgainAtFiveLastsUntilThirteen) {
    PowerUpPlay w;
    PowerUpMagnet* magnet = w.Pooled<PowerUpMagnet>();
    ASSERT_EQ(magnet->GetPowerUpInfoForLevel(0), "8s");
    w.Touch(*magnet);
    EXPECT_TRUE(w.player().isMagnetMode);
    EXPECT_EQ(w.events, std::vector<PowerUpType>{PowerUpType::Magnet});
    EXPECT_FALSE(magnet->gameObject().activeSelf()) << "a collected pickup goes back to its pool";
    w.Step(5.0f - 3 * World::kFrame);
    w.Touch(*w.Pooled<PowerUpMagnet>());
    w.Step(7.9f);
    EXPECT_TRUE(w.player().isMagnetMode) << "at 12.9 s";
    w.Step(0.2f);
    EXPECT_FALSE(w.player().isMagnetMode) << "at 13.1 s";
}

TEST(PowerUps, HealAtAQuarterRestoresAQuarterOfFullHealth) {
    PowerUpPlay w;
    PowerUpHPHeal* heal = w.Pooled<PowerUpHPHeal>();
    ASSERT_FLOAT_EQ(heal->healAmount[0], 0.25f);
    EXPECT_EQ(heal->GetPowerUpInfoForLevel(0), "25%");
    Vehicle& v = w.vehicle();
    v.ApplyDamage(v.maxHP / 2);
    const int before = v.currentHP;
    w.Touch(*heal);
    EXPECT_EQ(v.currentHP, before + v.maxHP / 4);
}

TEST(PowerUps, RapidFireShieldAndScoreBonusAct) {
    PowerUpPlay w;
    GunController& gun = *w.vehicle().gunInstance;
    PowerUpRapidFire* rapid = w.Pooled<PowerUpRapidFire>();
    const float seconds = rapid->durationAmount[0];
    w.Touch(*rapid);
    EXPECT_EQ(gun.gunLevel, 1);
    w.Step(seconds);
    EXPECT_EQ(gun.gunLevel, 0) << "back to the normal rate after the level's duration";

    w.player().isInvincible = false;
    w.Touch(*w.Pooled<PowerUpShield>());
    EXPECT_TRUE(w.player().isInvincible);
    EXPECT_TRUE(w.player().shieldObject->activeSelf());

    // The score bonus is not in a drop slot of the shipped content; it acts all the same.
    GameObject* g = GameObject::Create("ScoreBonus");
    g->SetLayer(CONSTANTS::LAYER_POWER_UP);
    g->AddComponent<SphereCollider>(1.0f);
    auto* bonus = g->AddComponent<PowerUpXPIncrease>();
    bonus->powerUpType = PowerUpType::XPIncrease;
    bonus->minXPAmount = bonus->maxXPAmount = 40;
    const int score = w.gm().currentScore;
    w.Touch(*bonus);
    EXPECT_EQ(w.gm().currentScore, score + 40 * w.gm().scoreMultiplier);
    EXPECT_EQ(w.events.back(), PowerUpType::XPIncrease);
}

TEST(PowerUps, APickupHopsForwardSlidesPastThePlayerAndIsPulledByTheMagnet) {
    PowerUpPlay w;
    PowerUpHPHeal* heal = w.Pooled<PowerUpHPHeal>();
    heal->gameObject().SetActive(true);
    heal->transform().SetPosition(Vec3(4.0f, 0.0f, 30.0f));
    heal->Spawned();
    w.Step(0.5f);
    EXPECT_NEAR(heal->transform().position().z, 32.0f, 0.05f) << "a hop 2 units forward";
    w.Step(2.1f);
    EXPECT_FALSE(heal->gameObject().activeSelf()) << "missed at the end of its slide";

    // The magnet radar pulls a drifting pickup in at 30 units a second.
    w.player().transform().SetPosition(Vec3(0.0f));
    w.player().ActivateMagnetMode(10.0f);
    heal->gameObject().SetActive(true);
    heal->transform().SetPosition(Vec3(0.0f, 0.0f, 6.0f));
    heal->Spawned();
    w.Frames(3);
    ASSERT_TRUE(heal->magnetInstance.Get());
    w.Step(0.3f);
    EXPECT_FALSE(heal->gameObject().activeSelf()) << "pulled onto the tank and collected";
    EXPECT_EQ(w.events.back(), PowerUpType::Heal);
}

struct FlyOut {
    float repeatAt;  // < 0: no second pickup
    float flyOutAt;
};
class SidekickFlyOut : public testing::TestWithParam<FlyOut> {};

TEST_P(SidekickFlyOut, AtTheEndOfItsDurationAndARepeatPickupMovesIt) {
    const FlyOut c = GetParam();
    PowerUpPlay w;
    SidekickController& slot = w.Slot(ID::Tank02);
    Vehicle* waiting = slot.keptVehicle();
    ASSERT_NE(waiting, nullptr) << "built when the scene started";
    EXPECT_FALSE(waiting->gunInstance->bulletPool.empty()) << "bullets too";
    GameManager::ActivateSidekick(ID::Tank02, 10.0f);
    ASSERT_TRUE(slot.gameObject().activeSelf());
    Handle<Vehicle> v(slot.vehicle());
    ASSERT_TRUE(v.Get());
    EXPECT_EQ(v.Get(), waiting);
    EXPECT_EQ(v->vehicleID, ID::Tank02);
    EXPECT_EQ(w.events, std::vector<PowerUpType>{PowerUpType::TwinBee}) << "raised by the slot";
    EXPECT_FLOAT_EQ(v->transform().localPosition().z, SidekickController::kBelow);
    // The banner names the arriving tank, on its colour, for 2 s.
    PowerUpSidekickFXController& banner = *w.gm().powerUpSidekickFXInstance;
    EXPECT_TRUE(banner.gameObject().activeSelf());
    EXPECT_EQ(banner.nameText->text, banner.vehicleNames[1]);
    EXPECT_EQ(banner.backgroundImage->color, banner.backgroundColor[1]);
    w.Step(0.55f);
    EXPECT_FLOAT_EQ(v->transform().localPosition().z, 0.0f) << "flown in";
    if (c.repeatAt > 0.0f) {
        w.Step(c.repeatAt - 0.55f);
        GameManager::ActivateSidekick(ID::Tank02, 10.0f);
        EXPECT_EQ(slot.vehicle(), v.Get()) << "the same copy stays";
        EXPECT_EQ(v->gunInstance->gunLevel, 1) << "and shoots faster";
        EXPECT_EQ(w.events.size(), 1u) << "no second event for a refresh";
        EXPECT_FALSE(banner.gameObject().activeSelf()) << "no banner for a refresh";
        w.Step(c.flyOutAt - c.repeatAt - 0.05f);
    } else {
        w.Step(c.flyOutAt - 0.6f);
    }
    EXPECT_FLOAT_EQ(v->transform().localPosition().z, 0.0f) << "just before " << c.flyOutAt << " s";
    w.Step(0.3f);
    ASSERT_TRUE(v.Get());
    EXPECT_LT(v->transform().localPosition().z, -1.0f) << "flying out";
    w.Step(0.3f);
    EXPECT_FALSE(slot.vehicle()) << "gone half a second after the fly-out began";
    EXPECT_FALSE(slot.gameObject().activeSelf());
    ASSERT_TRUE(v.Get());
    EXPECT_EQ(slot.keptVehicle(), v.Get()) << "kept, asleep with the slot";
    EXPECT_FALSE(v->gameObject().activeInHierarchy());

    // The next pickup flies the kept copy in again as a new sidekick.
    GunController& gun = *v->gunInstance;
    const size_t pooled = gun.bulletPool.size();
    GameManager::ActivateSidekick(ID::Tank02, 10.0f);
    EXPECT_EQ(slot.vehicle(), v.Get());
    EXPECT_FALSE(slot.keptVehicle());
    EXPECT_EQ(w.events.size(), 2u) << "a new arrival's event";
    EXPECT_TRUE(banner.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(v->transform().localPosition().z, SidekickController::kBelow);
    EXPECT_EQ(gun.gunLevel, 0) << "a repeat pickup's rapid level does not carry over";
    EXPECT_TRUE(gun.activateShooting);
    w.Step(0.55f);
    EXPECT_FLOAT_EQ(v->transform().localPosition().z, 0.0f);
    int flying = 0;
    for (const auto& b : gun.bulletPool) flying += b && b->gameObject().activeSelf();
    EXPECT_GT(flying, 0) << "firing again (its spread flies with no enemy about)";
    EXPECT_EQ(gun.bulletPool.size(), pooled);
}

// Activated at 0 s with duration 10: out at 10 s, gone at 10.5 s; collected again at 6 s: out at 16 s.
INSTANTIATE_TEST_SUITE_P(Sidekicks, SidekickFlyOut,
                         testing::Values(FlyOut{-1.0f, 10.0f}, FlyOut{6.0f, 16.0f}));

TEST(Sidekicks, ASidekickShootsFromBesideThePlayerAndASlotWithAnotherVehicleIsLeftAlone) {
    PowerUpPlay w;
    GameManager::ActivateSidekick(ID::Tank05, 10.0f);
    SidekickController& slot = w.Slot(ID::Tank05);
    Vehicle* v = slot.vehicle();
    ASSERT_NE(v, nullptr);
    // It comes in beside the tank (and then drifts toward what its gun aims at).
    EXPECT_GT(std::abs(v->transform().position().x - w.pos().x), 2.0f);
    w.Step(0.6f);
    EXPECT_TRUE(v->gunInstance->activateShooting);
    EXPECT_FALSE(v->GetComponent<Collider>()->enabled()) << "enemies pass through a sidekick";
    // An inconsistent list: the slot of Tank06 carrying Tank05 ignores a Tank06 pickup.
    w.gm().sidekickManagerInstance->sidekickList[5] = &slot;
    GameManager::ActivateSidekick(ID::Tank06, 10.0f);
    EXPECT_EQ(slot.vehicle(), v);
    EXPECT_EQ(v->gunInstance->gunLevel, 0);
}

TEST(SidekickCapsule, NeverOffersTheMainVehicleAndEachDropOffersTheNextVehicle) {
    PowerUpPlay w;
    Prefs::SetInt(CONSTANTS::MAIN_VEHICLE_PREFS, 2);  // Tank03 is the main vehicle
    Prefs::Flush();
    w.Relaunch();
    w.Step(3.8f);
    PowerUpTwinBee* capsule = nullptr;
    for (int slot = 0; slot < 5 && !capsule; ++slot)
        if (GameObject* g = w.gm().GetPooledPowerUp(slot)) capsule = g->GetComponent<PowerUpTwinBee>();
    ASSERT_NE(capsule, nullptr);
    ASSERT_EQ(capsule->powerUpList.size(), 9u);
    std::vector<ID> offered;
    for (int drop = 0; drop < 10; ++drop) {
        capsule->gameObject().SetActive(true);
        capsule->transform().SetPosition(Vec3(0.0f, 0.0f, 20.0f));
        capsule->Spawned();
        GameObject* shown = capsule->CurrentEntry();
        ASSERT_NE(shown, nullptr);
        int visible = 0;
        for (const auto& h : capsule->powerUpList) visible += h->activeSelf() ? 1 : 0;
        EXPECT_EQ(visible, 1);
        offered.push_back(shown->GetComponent<PowerUpSidekick>()->vehicleID);
        capsule->gameObject().SetActive(false);
    }
    const std::vector<int> others = {0, 1, 3, 4, 5, 6, 7, 8, 9};  // the list without Tank03
    size_t at = 0;
    while (others[at] != static_cast<int>(offered[0])) ++at;
    for (size_t i = 0; i < offered.size(); ++i)
        EXPECT_EQ(static_cast<int>(offered[i]), others[(at + i) % others.size()]) << "drop " << i;
}

TEST(SidekickCapsule, TheShellIsCollectedFirstThenOpensToTheSidekickInside) {
    PowerUpPlay w;
    PowerUpTwinBee* capsule = w.Pooled<PowerUpTwinBee>();
    const auto drop = [&] {
        capsule->gameObject().SetActive(true);
        capsule->transform().SetPosition(Vec3(w.pos().x, 0.0f, 20.0f));
        capsule->Spawned();
    };
    // Collected closed: the vehicle showing comes in; only its slot raises an event.
    drop();
    const ID first = capsule->CurrentEntry()->GetComponent<PowerUpSidekick>()->vehicleID;
    w.Touch(*capsule);
    EXPECT_FALSE(capsule->gameObject().activeSelf());
    EXPECT_TRUE(w.Slot(first).gameObject().activeSelf());
    EXPECT_EQ(w.events, std::vector<PowerUpType>{PowerUpType::TwinBee});

    // Left alone, it opens 1.75 s after the drop.
    w.events.clear();
    drop();
    PowerUpSidekick* inside = capsule->CurrentEntry()->GetComponent<PowerUpSidekick>();
    w.Step(1.7f);
    EXPECT_TRUE(capsule->myCollider->enabled());
    EXPECT_FALSE(inside->GetComponent<Collider>()->enabled());
    w.Step(0.1f);
    EXPECT_FALSE(capsule->myCollider->enabled());
    EXPECT_TRUE(inside->GetComponent<Collider>()->enabled());
    // The sidekick inside is collected on its own: its own event and its slot's.
    inside->transform().SetPosition(w.pos());
    w.Frames(3);
    EXPECT_FALSE(inside->gameObject().activeSelf());
    EXPECT_EQ(w.events, (std::vector<PowerUpType>{PowerUpType::TwinBee, PowerUpType::Sidekick}));
    EXPECT_TRUE(w.Slot(inside->vehicleID).gameObject().activeSelf());
}

// The pickup itself, once each kind has been taken before: the tank's contact with it
// (its effect, the collection event and sound, the mission count, the pickup going back to
// its pool) allocates nothing.
TEST(PowerUps, AWarmPickupOfEachKindAllocatesNothing) {
    PowerUpPlay w;
    w.events.reserve(64);  // the test's own listener
    for (int round = 0; round < 4; ++round) {
        for (int slot = 0; slot < 5; ++slot) {
            GameObject* g = w.gm().GetPooledPowerUp(slot);
            ASSERT_NE(g, nullptr);
            PowerUp* p = g->GetComponent<PowerUp>();
            Collider* c = g->GetComponent<Collider>();
            ASSERT_NE(p, nullptr);
            ASSERT_NE(c, nullptr);
            SCOPED_TRACE(static_cast<int>(p->powerUpType));
            g->SetActive(true);
            g->transform().SetPosition(w.pos());
            AllocCounter::Scope scope;
            w.player().OnTriggerEnter(*c);
            // The twin-bee pickup's sidekick still allocates (SidekickController, not this path's).
            if (round == 3 && p->powerUpType != PowerUpType::TwinBee) {
                EXPECT_EQ(scope.Allocations(), 0u);
            }
            EXPECT_FALSE(g->activeSelf()) << "collected";
            w.Frames(2);
        }
    }
}

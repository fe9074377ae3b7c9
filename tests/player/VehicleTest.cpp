// Vehicles: records, level-scaled stats, upgrade costs, the badge figures, blink and tilt.
#include <gtest/gtest.h>

#include <climits>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "persistence/DataSaved.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"
#include "player/GunController.h"
#include "player/GunKinds.h"
#include "player/PlayerController.h"
#include "player/Vehicle.h"
#include "player/VehicleInfo.h"
#include "player/VehicleManager.h"
#include "support/World.h"

namespace {

// Looks the manager up afresh on each call, so a test that relaunches the world reaches the roster
// of the present run and holds no reference from before it.
VehicleManager& Roster(World& w) {
    return *w.gm().vehicleManagerInstance;
}

TEST(VehicleRecords, FirstStartGivesEveryVehicleARecordWithOnlyTank01Unlocked) {
    World w;
    VehicleManager& m = Roster(w);
    ASSERT_EQ(m.vehicleInfoList.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const VehicleInfo& info = *m.vehicleInfoList[static_cast<size_t>(i)];
        EXPECT_EQ(static_cast<int>(info.vehicleID), i);
        EXPECT_EQ(info.attackLevel + info.hpLevel + info.chargeLevel, 0);
        EXPECT_EQ(info.teamPosition, -1);
        EXPECT_EQ(info.isUnlocked, i == 0) << info.savedFileName;
        EXPECT_TRUE(RecordStore::Exists(info.savedFileName));  // written at once
    }
    EXPECT_EQ(m.vehicleInfoList[2]->savedFileName, "Tank03");
    // No choice has been stored yet, so the Tank01 read next is the default and not a saved value.
    EXPECT_FALSE(Prefs::HasKey(CONSTANTS::MAIN_VEHICLE_PREFS));
    EXPECT_EQ(VehicleManager::GetMainVehicleID(), ID::Tank01);
    EXPECT_EQ(GameManager::Player()->vehicleInstance->vehicleID, ID::Tank01);
}

TEST(VehicleRecords, UpgradesAreSavedAndPrestigeDeletesThem) {
    World w;
    {
        // The pointer lives in this inner block so that nothing taken from the first run can be
        // used after the relaunch; what follows must come from saved data.
        Vehicle* v = Roster(w).GetVehicle(ID::Tank01);
        v->UpgradeAttack();
        v->UpgradeHP();
        v->UpgradeCharge();
        v->SetVehicleToTeamPosition(2);
        // This one call adds twelve upgrades, the 12 in the 3 + 12 expected below; the 3 are the
        // single attack, HP and charge upgrades of Tank01.
        Roster(w).vehicleInfoList[4]->UnlockVehicleAtLevel(4);
        VehicleManager::SetMainVehicle(ID::Tank05);
    }
    w.Relaunch();
    const VehicleInfo& first = *Roster(w).vehicleInfoList[0];
    EXPECT_EQ(first.attackLevel, 1);
    EXPECT_EQ(first.hpLevel, 1);
    EXPECT_EQ(first.chargeLevel, 1);
    // Three upgrades read as vehicle level 4, one more than the number bought.
    EXPECT_EQ(first.vehicleLevel, 4);
    EXPECT_EQ(first.teamPosition, 2);
    EXPECT_TRUE(Roster(w).vehicleInfoList[4]->isUnlocked);
    // Locked or not, every level counts toward the coin multiplier.
    EXPECT_EQ(Roster(w).GetNumberOfVehicleUpgrades(), 3 + 12);
    EXPECT_EQ(GameManager::Player()->vehicleInstance->vehicleID, ID::Tank05);

    Roster(w).PlayerPrestige();
    // Checked before the relaunch, because a start writes a record for every vehicle that lacks
    // one and would bring this file back.
    EXPECT_FALSE(RecordStore::Exists("Tank01"));
    EXPECT_EQ(VehicleManager::GetMainVehicleID(), ID::Tank01);
    w.Relaunch();
    EXPECT_EQ(Roster(w).GetNumberOfVehicleUpgrades(), 0);
    EXPECT_FALSE(Roster(w).vehicleInfoList[4]->isUnlocked);
}

TEST(VehicleRecords, AStoredMainVehicleOutsideTheRosterReadsAsTank01) {
    World w;
    // Valid IDs run from 0 to 9, so -1 and 10 are the nearest misses on either side. They are
    // written straight to the prefs because the test is about reading a bad stored value.
    for (int bad : {-1, 10, 99999}) {
        Prefs::SetInt(CONSTANTS::MAIN_VEHICLE_PREFS, bad);
        EXPECT_EQ(VehicleManager::GetMainVehicleID(), ID::Tank01) << bad;
    }
}

TEST(VehicleRecords, ADamagedRecordKeepsWhatIsSoundAndReadsImpossibleLevelsAsMissing) {
    World w;
    {
        // Begins as a sound first record for vehicle 0, so only the fields overwritten here are in
        // question; the unlocked flag is untouched and has to survive the load.
        VehicleInfoRecord damaged = VehicleInfoRecord::First(0);
        damaged.attackLevel = 2000000000;
        damaged.hpLevel = -7;
        damaged.chargeLevel = 3;
        damaged.teamPosition = 44;
        RecordStore::Save(damaged, "Tank01");
    }
    w.Relaunch();
    const VehicleInfo& info = *Roster(w).vehicleInfoList[0];
    // An impossible level is not clamped into play (a level of 100,000 earned millions of
    // coins a run): it reads as the first value, 0.
    EXPECT_EQ(info.attackLevel, 0);
    EXPECT_EQ(info.hpLevel, 0);
    EXPECT_EQ(info.chargeLevel, 3);  // sound values stay
    // 44 falls back to -1, the same value a first start gives, while the sound charge level beside
    // it is kept: each field is judged by itself.
    EXPECT_EQ(info.teamPosition, -1);
    EXPECT_TRUE(info.isUnlocked);
    EXPECT_EQ(info.GetAttackUpgradeCost(), VehicleInfo::AttackCost(0));
    Vehicle& v = *GameManager::Player()->vehicleInstance;
    // Stats are read after a frame has run. 12000 HP and 1000 damage are then the level 0 figures,
    // which shows that the damaged levels never reached play.
    w.Frames(1);
    EXPECT_EQ(v.maxHP, 12000);
    EXPECT_EQ(v.gunInstance->currentBulletDamage, 1000);
    // The repaired record is what is saved now.
    VehicleInfoRecord stored;
    // Reads the store again instead of the object in memory, which proves that loading also wrote
    // the repair back.
    ASSERT_TRUE(RecordStore::Load("Tank01", stored));
    EXPECT_EQ(stored.attackLevel, 0);
    EXPECT_EQ(stored.chargeLevel, 3);
}

TEST(VehicleStats, MaxHPFollowsHPLevelAndStrength) {
    World w;
    Vehicle* v = Roster(w).GetVehicle(ID::Tank02);
    v->baseHP = 10000;
    v->vehicleInfoInstance->hpLevel = 2;
    w.gm().strengthMultiplier = 1.5f;
    // Needed because the fields above were set directly. Level 2 triples the base: 10000 × 3 × 1.5
    // = 45000. Current HP is filled to the new maximum, and the display text shows a hundredth of
    // it, 450.
    v->UpdateStats();
    EXPECT_EQ(v->maxHP, 45000);
    EXPECT_EQ(v->currentHP, 45000);
    EXPECT_EQ(v->GetConvertedHP(), "450");
}

TEST(VehicleStats, DamageAndHealingStayWithinZeroAndMax) {
    World w;
    Vehicle* v = Roster(w).GetVehicle(ID::Tank01);
    v->maxHP = 10000;
    v->currentHP = 9000;
    // The argument is a fraction of max HP: 0.25 × 10000 = 2500 would lead to 11500, so the result
    // is capped at 10000.
    v->HealHP(0.25f);
    EXPECT_EQ(v->currentHP, 10000);
    v->ApplyDamage(2500);
    EXPECT_EQ(v->currentHP, 7500);
    // Tells max HP from current HP as the base: a tenth of the maximum gives 7500 + 1000 = 8500,
    // where a tenth of the current value would give 8250.
    v->HealHP(0.1f);
    EXPECT_EQ(v->currentHP, 8500);
    v->ApplyDamage(1000000);
    EXPECT_EQ(v->currentHP, 0);
}

TEST(VehicleStats, UpgradeCostTable) {
    struct Row {
        int level, attack, hp, charge;
    };
    // The attack column fits 200 × 1.15^level and the HP column 600 × 1.2^level, with the fraction
    // dropped: 264.5 becomes 264 and 1036.8 becomes 1036. Costs are whole numbers, so the small
    // charge costs can repeat from one level to the next.
    const Row rows[] = {
        {0, 200, 600, 5}, {1, 230, 720, 5}, {2, 264, 864, 6}, {3, 304, 1036, 6}, {10, 809, 3715, 14}};
    for (const Row& r : rows) {
        EXPECT_EQ(VehicleInfo::AttackCost(r.level), r.attack) << r.level;
        EXPECT_EQ(VehicleInfo::HPCost(r.level), r.hp) << r.level;
        EXPECT_EQ(VehicleInfo::ChargeCost(r.level), r.charge) << r.level;
    }
}

TEST(VehicleBadge, TakesTheLargestCoinCostOfUnlockedVehicles) {
    World w;
    VehicleManager& m = Roster(w);
    m.vehicleInfoList[1]->isUnlocked = true;
    // The two unlocked vehicles now offer attack at 200 and 304 and HP at 600 each, so the largest
    // coin cost is 600.
    m.vehicleInfoList[1]->attackLevel = 3;
    GameObject* badge = GameObject::Create("Badge");
    m.notificationBadge = {badge};
    m.UpdateCheapestUpgradeCost();
    EXPECT_EQ(m.cheapestUpgradeCoinCost, 600);  // HP at level 0 beats both attack costs
    EXPECT_EQ(m.cheapestUpgradeBoltCost, 5);
    // With no gems the bolt cost of 5 cannot light the badge, which leaves coins alone to decide:
    // 599 is one short, and exactly 600 is enough.
    DataSaved::Set_Gem(0, false);
    DataSaved::Set_Sum_Coin(599, true);
    m.UpdateNotificationBadge();
    EXPECT_FALSE(badge->activeSelf());
    DataSaved::Set_Sum_Coin(600, true);
    EventManager::TriggerEvent(CONSTANTS::EVENT_COINS_CHANGES);  // the badge listens to both balances
    EXPECT_TRUE(badge->activeSelf());
    // Coins go back to nothing so that the gems set next are the only balance able to light the
    // badge.
    DataSaved::Set_Sum_Coin(0, true);
    EventManager::TriggerEvent(CONSTANTS::EVENT_COINS_CHANGES);
    EXPECT_FALSE(badge->activeSelf());
    DataSaved::Set_Gem(5, true);
    EventManager::TriggerEvent(CONSTANTS::EVENT_BOLT_CHANGES);
    EXPECT_TRUE(badge->activeSelf());
}

TEST(VehicleGuns, MainVehicleGetsMainAndSecondaryGunsAtItsLevels) {
    World w;
    // Levels are set before the guns are fitted: the main gun takes the attack level and the
    // secondary gun takes the charge level.
    Roster(w).vehicleInfoList[0]->attackLevel = 5;
    Roster(w).vehicleInfoList[0]->chargeLevel = 2;
    Vehicle* v = Roster(w).GetVehicle(ID::Tank01);
    v->UpdatePreferredGunForMainPlayer(true);
    GunController& main = *v->gunInstance;
    EXPECT_EQ(main.transform().parent(), &v->transform());
    EXPECT_FLOAT_EQ(main.transform().localPosition().y, v->gunYPos);
    EXPECT_EQ(main.currentAttackLevel, 5);
    EXPECT_EQ(v->gunSecondaryInstance->currentAttackLevel, 2);
    EXPECT_FALSE(v->gunSecondaryInstance->activateShooting);

    // Asking for the same ID again gives a separate vehicle, so fitting this one as a sidekick
    // leaves the guns of the first in place.
    Vehicle* sidekick = Roster(w).GetVehicle(ID::Tank01);
    sidekick->UpdatePreferredGunForMainPlayer(false);
    EXPECT_TRUE(sidekick->gunInstance->autoTarget);
    EXPECT_FALSE(sidekick->gunSecondaryInstance);
    EXPECT_EQ(sidekick->gunInstance->bulletTemplates.size(), 1u);
}

TEST(VehicleGuns, EveryVehicleBuildsAndTheRosterUsesEveryGunKind) {
    World w;
    bool kinds[11] = {};
    // Records which kind a gun is. The first matching cast wins, and a gun that matches none of
    // the ten counts as kind 0. A null gun is skipped.
    auto mark = [&](GunController* g) {
        if (!g) return;
        int k = 0;
        if (dynamic_cast<GunBomb*>(g))
            k = 1;
        else if (dynamic_cast<GunHoming*>(g))
            k = 2;
        else if (dynamic_cast<GunMissileStraight*>(g))
            k = 3;
        else if (dynamic_cast<GunMiniGun*>(g))
            k = 4;
        else if (dynamic_cast<GunLaser*>(g))
            k = 5;
        else if (dynamic_cast<GunOrb*>(g))
            k = 6;
        else if (dynamic_cast<GunPlus*>(g))
            k = 7;
        else if (dynamic_cast<GunThrower*>(g))
            k = 8;
        else if (dynamic_cast<GunWide*>(g))
            k = 9;
        else if (dynamic_cast<GunWideThrower*>(g))
            k = 10;
        kinds[k] = true;
    };
    for (int i = 0; i < 10; ++i) {
        Vehicle* v = Roster(w).GetVehicle(static_cast<ID>(i));
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->vehicleName.empty());
        EXPECT_FALSE(v->spcName.empty());
        v->UpdatePreferredGunForMainPlayer(true);
        mark(v->gunInstance.Get());
        mark(v->gunSecondaryInstance.Get());
        Vehicle* s = Roster(w).GetVehicle(static_cast<ID>(i));
        s->UpdatePreferredGunForMainPlayer(false);
        mark(s->gunInstance.Get());
    }
    for (int k = 0; k < 11; ++k) EXPECT_TRUE(kinds[k]) << "gun kind " << k << " unused";
    EXPECT_EQ(Roster(w).GetVehicle(static_cast<ID>(11)), nullptr);
}

TEST(VehicleGuns, EveryVehicleStartsWithBulletPoolsItsFiringNeverOutgrows) {
    // Each roster vehicle as the tank (main gun at rapid level 2, two full releases, the
    // second while the first one's bullets still fly) and as a sidekick, with no enemy to
    // cut a flight short: no pool grows past what the vehicle made when it started.
    World w;
    struct Armed {
        ID id;
        GunController* gun;
        // The pool size once the vehicle has started and before it fires; the final size must
        // equal it.
        size_t pooled;
        size_t copies;  // of its bullet template's kept ones (GunPlus keeps its copies there)
    };
    std::vector<Armed> guns;
    std::vector<GunController*> releases;
    for (int i = 0; i < 10; ++i) {
        const ID id = static_cast<ID>(i);
        Vehicle* v = Roster(w).GetVehicle(id);
        v->UpdatePreferredGunForMainPlayer(true);
        Vehicle* s = Roster(w).GetVehicle(id);
        s->UpdatePreferredGunForMainPlayer(false);
        // Must come before the sizes are noted, since the pools are made when a vehicle starts.
        w.Frames(1);  // the vehicles start
        for (GunController* g : {v->gunInstance.Get(), v->gunSecondaryInstance.Get(), s->gunInstance.Get()})
            guns.push_back({id, g, g->bulletPool.size(), g->currentBulletTemplate.Kept()->size()});
        // Two calls bring the main gun to rapid level 2. They follow the size snapshot, so the
        // starting pool has to cover rapid fire as well.
        v->gunInstance->ActivateRapidMode(0.0f);
        v->gunInstance->ActivateRapidMode(0.0f);
        v->StartShooting();
        s->StartShooting();
        v->ReleaseSecondaryCharge(1.0f);
        releases.push_back(v->gunSecondaryInstance.Get());
    }
    w.Step(0.5f);
    // Half a second after the first release, so both sets of bullets draw on the pool at once.
    for (GunController* g : releases) g->ReleaseSecondaryCharge(1.0f);
    w.Step(5.0f);
    for (const Armed& a : guns) {
        SCOPED_TRACE(std::to_string(static_cast<int>(a.id)) + " " + a.gun->gameObject().name());
        EXPECT_EQ(a.gun->bulletPool.size(), a.pooled);
        // This gun's copies are counted on its template, so its own pool may be empty; the check
        // for a pool above zero applies to the other kinds only.
        if (dynamic_cast<GunPlus*>(a.gun)) {
            EXPECT_EQ(a.gun->currentBulletTemplate.Kept()->size(), a.copies) << "its kept copies";
        } else {
            EXPECT_GT(a.pooled, 0u);
        }
    }
}

TEST(VehicleGuns, PageFiguresReadTheGunTemplates) {
    World w;
    Roster(w).vehicleInfoList[1]->attackLevel = 5;
    // No gun is fitted to this vehicle, so the figure has to come from the templates. Level 5
    // raises 450 to 675 a bullet, and seven bullets make 4725, shown divided by 100.
    Vehicle* v = Roster(w).GetVehicle(ID::Tank02);  // scatter: 450 a bullet, seven bullets
    EXPECT_EQ(v->GetBulletDamageMainGun(),
              GameManager::CurrencyToString(static_cast<float>(675 * 7) / 100.0f));
}

TEST(VehicleBlink, LastsAboutTwoPointSevenSecondsThenEndsInvincibility) {
    World w;
    w.Step(3.8f);
    PlayerController& p = *GameManager::Player();
    Vehicle& v = *p.vehicleInstance;
    p.isInvincible = true;
    v.BlinkVehicle();
    float whitest = 0.0f;
    float t = 0.0f;
    // The ten second limit ends the loop even if the blink never calls back. The peak brightness
    // is tracked along the way because the flash has faded by the end.
    while (p.isInvincible && t < 10.0f) {
        w.Frames(1);
        t += World::kFrame;
        whitest = std::max(whitest, v.myRenderer->material().emissionColor.r);
    }
    EXPECT_NEAR(t, 2.7f, 0.1f);
    EXPECT_GT(whitest, 0.9f);

    // Stopped, it never calls back.
    p.isInvincible = true;
    v.BlinkVehicle();
    w.Step(0.5f);
    v.StopBlinking();
    // Longer than a whole blink, so a callback still pending would have fired by now. Stopping
    // early leaves the invincible flag as it was and the glow back at black.
    w.Step(3.0f);
    EXPECT_TRUE(p.isInvincible);
    EXPECT_NEAR(v.myRenderer->material().emissionColor.r, 0.0f, 1e-4f);
}

TEST(VehicleWheels, TiltHalfwayTowardTheSidewaysMotion) {
    World w;
    Vehicle* v = Roster(w).GetVehicle(ID::Tank01);
    w.Frames(1);
    // Thirty equal moves let the tilt settle before it is read. A steady 0.1 a frame holds it at
    // 20°.
    for (int i = 0; i < 30; ++i) {
        v->transform().SetPosition(v->transform().position() -
                                   Vec3(0.1f, 0, 0));  // left: previous − current = 0.1
        w.Frames(1);
    }
    float tilt = v->bottomWheels->transform().localEulerAngles().x;
    EXPECT_NEAR(tilt, 20.0f, 0.01f);
    for (int i = 0; i < 30; ++i) {
        v->transform().SetPosition(v->transform().position() + Vec3(1.0f, 0, 0));  // clamped to −45°
        w.Frames(1);
    }
    tilt = v->bottomWheels->transform().localEulerAngles().x;
    // Euler angles are read here from 0 to 360, so -45° appears as 315. At the rate seen above,
    // 1.0 a frame would ask for -200°, far past the clamp.
    EXPECT_NEAR(tilt, 315.0f, 0.01f);
}

}  // namespace

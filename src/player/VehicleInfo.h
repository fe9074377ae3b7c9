#pragma once
// One vehicle's saved progress: upgrade levels, unlock flag and team slot, kept in the
// record store under the vehicle's name ("Tank01" …). A missing record is replaced by the
// first values and written at once; a record that exists is trusted as read.
#include <string>

#include "persistence/RecordData.h"
#include "platform/GameObject.h"
#include "player/ID.h"

class VehicleInfo : public Component, public VehicleInfoRecord {
public:
    using RecordData = VehicleInfoRecord;
    ID vehicleID = ID::Tank01;
    std::string savedFileName;

    void LoadProgress();
    void SaveProgress();
    void ResetProgress();
    void UnlockVehicleAtLevel(int inputLevel);

    int GetAttackUpgradeCost() const { return AttackCost(attackLevel); }
    int GetHPUpgradeCost() const { return HPCost(hpLevel); }
    int GetChargeUpgradeCost() const { return ChargeCost(chargeLevel); }

    // The cost tables, in single precision and rounded down: coins for attack and HP,
    // bolts for charge.
    static int AttackCost(int level);
    static int HPCost(int level);
    static int ChargeCost(int level);
};

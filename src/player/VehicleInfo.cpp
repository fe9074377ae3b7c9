#include "player/VehicleInfo.h"

#include <cmath>

#include "persistence/RecordNames.h"
#include "persistence/RecordTypes.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "player/SaturatingInt.h"

namespace {

int Cost(float base, int level, float price) {
    return SaturatingInt(std::floor(Mathf::Pow(base, static_cast<float>(level)) * price));
}

void EnsureRecordTypes() {
    if (!RecordStore::IsRegistered<VehicleInfoRecord>()) RegisterGameRecordTypes();
}

}  // namespace

int VehicleInfo::AttackCost(int level) {
    return Cost(1.15f, level, 200.0f);
}
int VehicleInfo::HPCost(int level) {
    return Cost(1.2f, level, 600.0f);
}
int VehicleInfo::ChargeCost(int level) {
    return Cost(1.11f, level, 5.0f);
}

void VehicleInfo::LoadProgress() {
    EnsureRecordTypes();
    savedFileName = RecordNames::Vehicle(static_cast<int>(vehicleID));
    VehicleInfoRecord& data = *this;
    // A field outside its range (a damaged or edited record) reads as its first value and
    // the record is saved repaired (RecordTypes.cpp): levels past any reachable one are not
    // clamped into play.
    LoadOrCreateRecord(savedFileName, data,
                       [this](VehicleInfoRecord& r) { r = VehicleInfoRecord::First(static_cast<int>(vehicleID)); });
}

void VehicleInfo::SaveProgress() {
    EnsureRecordTypes();
    const VehicleInfoRecord& data = *this;
    RecordStore::Save(data, savedFileName);
}

void VehicleInfo::ResetProgress() {
    if (RecordStore::Exists(savedFileName)) RecordStore::Delete(savedFileName);
}

void VehicleInfo::UnlockVehicleAtLevel(int inputLevel) {
    attackLevel = inputLevel;
    chargeLevel = inputLevel;
    hpLevel = inputLevel;
    isUnlocked = true;
    SaveProgress();
}

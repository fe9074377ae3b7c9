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

// Levels a damaged record may hold are brought into this range (no play reaches its top).
constexpr int kMaxLevel = 100000;

int Sane(int value, int lo, int hi, const std::string& record, const char* field, bool& fixed) {
    if (value >= lo && value <= hi) return value;
    Debug::LogWarning("record " + record + ": " + field + " " + std::to_string(value) +
                      " is out of range; using " + std::to_string(value < lo ? lo : hi));
    fixed = true;
    return value < lo ? lo : hi;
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
    if (!LoadOrCreateRecord(savedFileName, data, [this](VehicleInfoRecord& r) {
            r = VehicleInfoRecord::First(static_cast<int>(vehicleID));
        }))
        return;
    // A damaged record keeps what is sound; a level outside any reachable range is clamped
    // (the costs and stats it feeds would otherwise overflow).
    bool fixed = false;
    attackLevel = Sane(attackLevel, 0, kMaxLevel, savedFileName, "attackLevel", fixed);
    chargeLevel = Sane(chargeLevel, 0, kMaxLevel, savedFileName, "chargeLevel", fixed);
    hpLevel = Sane(hpLevel, 0, kMaxLevel, savedFileName, "hpLevel", fixed);
    vehicleLevel = Sane(vehicleLevel, 0, 3 * kMaxLevel + 1, savedFileName, "vehicleLevel", fixed);
    teamPosition =
        Sane(teamPosition, -1, RecordNames::kVehicleCount - 1, savedFileName, "teamPosition", fixed);
    if (fixed) SaveProgress();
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

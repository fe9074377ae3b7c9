#include "persistence/RecordTypes.h"

// fileVersion is written as 1 whatever the object holds: there is one format so far.
// Every field is read with its valid range; a value outside it reads as the field's first
// value (RecordData.h) and the store saves the record repaired. A mission's goal, progress
// and power-up are the exception: they are only sound together (progress within the goal),
// so the mission checks them as a whole and starts afresh from a bad record
// (Mission::CheckGoalAndProgress).

#include "persistence/RecordNames.h"

namespace {
constexpr float kVersionMax = 1000.0f;
}  // namespace

void RecordType_VehicleInfo::Write(const VehicleInfoRecord& o, RecordWriter& w) const {
    w.WriteFloat(1.0f);
    w.WriteInt(o.vehicleLevel);
    w.WriteInt(o.remainingLife);
    w.WriteInt(o.attackLevel);
    w.WriteInt(o.chargeLevel);
    w.WriteInt(o.hpLevel);
    w.WriteInt(o.teamPosition);
    w.WriteBool(o.isUnlocked);
}

void RecordType_VehicleInfo::Read(RecordReader& r, VehicleInfoRecord& o) const {
    const VehicleInfoRecord first;
    constexpr int32_t kMax = VehicleInfoRecord::kMaxLevel;
    o.fileVersion = r.ReadFloatIn(0.0f, kVersionMax, 1.0f, "fileVersion");
    o.vehicleLevel = r.ReadIntIn(0, 3 * kMax + 1, first.vehicleLevel, "vehicleLevel");
    o.remainingLife = r.ReadIntIn(0, VehicleInfoRecord::kMaxLives, first.remainingLife, "remainingLife");
    o.attackLevel = r.ReadIntIn(0, kMax, first.attackLevel, "attackLevel");
    o.chargeLevel = r.ReadIntIn(0, kMax, first.chargeLevel, "chargeLevel");
    o.hpLevel = r.ReadIntIn(0, kMax, first.hpLevel, "hpLevel");
    o.teamPosition = r.ReadIntIn(-1, RecordNames::kVehicleCount - 1, first.teamPosition, "teamPosition");
    o.isUnlocked = r.ReadBool();
}

void RecordType_PowerUpInfo::Write(const PowerUpInfoRecord& o, RecordWriter& w) const {
    w.WriteInt(o.level);
    w.WriteFloat(1.0f);
}

void RecordType_PowerUpInfo::Read(RecordReader& r, PowerUpInfoRecord& o) const {
    o.level = r.ReadIntIn(0, PowerUpInfoRecord::kMaxLevel, 0, "level");
    o.fileVersion = r.ReadFloatIn(0.0f, kVersionMax, 1.0f, "fileVersion");
}

void RecordType_MissionCollectCoinMagnetPowerUp::Write(const MissionCollectCoinMagnetPowerUpRecord& o,
                                                       RecordWriter& w) const {
    w.WriteBool(o.isCompleted);
    w.WriteFloat(1.0f);
    w.WriteInt(o.progressAmount);
    w.WriteInt(o.successAmount);
}

void RecordType_MissionCollectCoinMagnetPowerUp::Read(RecordReader& r,
                                                      MissionCollectCoinMagnetPowerUpRecord& o) const {
    o.isCompleted = r.ReadBool();
    o.fileVersion = r.ReadFloatIn(0.0f, kVersionMax, 1.0f, "fileVersion");
    o.progressAmount = r.ReadInt();
    o.successAmount = r.ReadInt();
}

void RecordType_MissionCollectPowerUp::Write(const MissionCollectPowerUpRecord& o, RecordWriter& w) const {
    w.WriteBool(o.isCompleted);
    w.WriteFloat(1.0f);
    w.WriteEnumValue(o.powerUpType);
    w.WriteInt(o.successAmount);
    w.WriteInt(o.progressAmount);
}

void RecordType_MissionCollectPowerUp::Read(RecordReader& r, MissionCollectPowerUpRecord& o) const {
    o.isCompleted = r.ReadBool();
    o.fileVersion = r.ReadFloatIn(0.0f, kVersionMax, 1.0f, "fileVersion");
    o.powerUpType = r.ReadEnumValue();
    o.successAmount = r.ReadInt();
    o.progressAmount = r.ReadInt();
}

void RegisterGameRecordTypes() {
    RecordStore::Register<RecordType_VehicleInfo>();
    RecordStore::Register<RecordType_PowerUpInfo>();
    RecordStore::Register<RecordType_MissionCollectBoltsTotal>();
    RecordStore::Register<RecordType_MissionCollectCoinMagnetPowerUp>();
    RecordStore::Register<RecordType_MissionCollectPowerUp>();
    RecordStore::Register<RecordType_MissionContinue>();
    RecordStore::Register<RecordType_MissionShootBossTotal>();
    RecordStore::Register<RecordType_MissionShootMiniBossTotal>();
    RecordStore::Register<RecordType_MissionShootTotal>();
    RecordStore::Register<RecordType_MissionShootUsingEnemyBomb>();
    RecordStore::Register<RecordType_MissionWaveCleared>();
}

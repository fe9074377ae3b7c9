#pragma once
// The writer/reader pair of every game record. Field orders are part of the save format:
// changing one makes existing saves unreadable (they then read as missing and restart from
// first values), so they never change.
#include "persistence/RecordData.h"
#include "platform/store/RecordStore.h"

class RecordType_VehicleInfo : public RecordType<VehicleInfoRecord> {
public:
    RecordType_VehicleInfo() : RecordType("VehicleInfo") {}
    void Write(const VehicleInfoRecord& o, RecordWriter& w) const override;
    void Read(RecordReader& r, VehicleInfoRecord& o) const override;
};

class RecordType_PowerUpInfo : public RecordType<PowerUpInfoRecord> {
public:
    RecordType_PowerUpInfo() : RecordType("PowerUpInfo") {}
    void Write(const PowerUpInfoRecord& o, RecordWriter& w) const override;
    void Read(RecordReader& r, PowerUpInfoRecord& o) const override;
};

// isCompleted, fileVersion, successAmount, progressAmount.
template <class T>
class CountingMissionRecordType : public RecordType<T> {
public:
    using RecordType<T>::RecordType;
    void Write(const T& o, RecordWriter& w) const override {
        w.WriteBool(o.isCompleted);
        w.WriteFloat(1.0f);
        w.WriteInt(o.successAmount);
        w.WriteInt(o.progressAmount);
    }
    void Read(RecordReader& r, T& o) const override {
        o.isCompleted = r.ReadBool();
        o.fileVersion = r.ReadFloatIn(0.0f, 1000.0f, 1.0f, "fileVersion");
        o.successAmount = r.ReadInt();  // checked with the progress by the mission
        o.progressAmount = r.ReadInt();
    }
};

#define TREADFIRE_COUNTING_MISSION_RECORD(Kind)                                 \
    class RecordType_##Kind : public CountingMissionRecordType<Kind##Record> {  \
    public:                                                                     \
        RecordType_##Kind() : CountingMissionRecordType<Kind##Record>(#Kind) {} \
    };
TREADFIRE_COUNTING_MISSION_RECORD(MissionCollectBoltsTotal)
TREADFIRE_COUNTING_MISSION_RECORD(MissionContinue)
TREADFIRE_COUNTING_MISSION_RECORD(MissionShootBossTotal)
TREADFIRE_COUNTING_MISSION_RECORD(MissionShootMiniBossTotal)
TREADFIRE_COUNTING_MISSION_RECORD(MissionShootTotal)
TREADFIRE_COUNTING_MISSION_RECORD(MissionShootUsingEnemyBomb)
TREADFIRE_COUNTING_MISSION_RECORD(MissionWaveCleared)
#undef TREADFIRE_COUNTING_MISSION_RECORD

// isCompleted, fileVersion, progressAmount, successAmount: progress comes before the goal.
class RecordType_MissionCollectCoinMagnetPowerUp : public RecordType<MissionCollectCoinMagnetPowerUpRecord> {
public:
    RecordType_MissionCollectCoinMagnetPowerUp() : RecordType("MissionCollectCoinMagnetPowerUp") {}
    void Write(const MissionCollectCoinMagnetPowerUpRecord& o, RecordWriter& w) const override;
    void Read(RecordReader& r, MissionCollectCoinMagnetPowerUpRecord& o) const override;
};

// isCompleted, fileVersion, powerUpType, successAmount, progressAmount.
class RecordType_MissionCollectPowerUp : public RecordType<MissionCollectPowerUpRecord> {
public:
    RecordType_MissionCollectPowerUp() : RecordType("MissionCollectPowerUp") {}
    void Write(const MissionCollectPowerUpRecord& o, RecordWriter& w) const override;
    void Read(RecordReader& r, MissionCollectPowerUpRecord& o) const override;
};

// Registers every pair above with the running engine's record store.
void RegisterGameRecordTypes();

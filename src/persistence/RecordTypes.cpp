#include "persistence/RecordTypes.h"

// fileVersion is written as 1 whatever the object holds: there is one format so far.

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
    o.fileVersion = r.ReadFloat();
    o.vehicleLevel = r.ReadInt();
    o.remainingLife = r.ReadInt();
    o.attackLevel = r.ReadInt();
    o.chargeLevel = r.ReadInt();
    o.hpLevel = r.ReadInt();
    o.teamPosition = r.ReadInt();
    o.isUnlocked = r.ReadBool();
}

void RecordType_PowerUpInfo::Write(const PowerUpInfoRecord& o, RecordWriter& w) const {
    w.WriteInt(o.level);
    w.WriteFloat(1.0f);
}

void RecordType_PowerUpInfo::Read(RecordReader& r, PowerUpInfoRecord& o) const {
    o.level = r.ReadInt();
    o.fileVersion = r.ReadFloat();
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
    o.fileVersion = r.ReadFloat();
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
    o.fileVersion = r.ReadFloat();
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

#pragma once
// The plain data of each saved record, in the fields' record order. The game's components
// either derive from these (the `RecordData` alias then lets RecordStore save the component
// itself) or copy their fields through one of them when the fields live elsewhere (the
// mission kinds keep theirs in the Mission base).
//
// Enum fields are kept as their 32-bit value here; the game's enum converts with a cast.
// Each field has a valid range, checked when the record is read (RecordTypes.cpp): a value
// outside it reads as the field's first value below.
#include <cstdint>
#include <limits>

// Vehicle progress, record name = the vehicle ID's name ("Tank01" …).
struct VehicleInfoRecord {
    using RecordData = VehicleInfoRecord;
    // Far above any level play reaches (each upgrade past level 120 or so costs every coin
    // a balance can hold), low enough that stats and costs stay in range.
    static constexpr int32_t kMaxLevel = 1000;
    static constexpr int32_t kMaxLives = 1000;
    float fileVersion = 1.0f;
    int32_t vehicleLevel = 1;
    int32_t remainingLife = 3;
    int32_t attackLevel = 0;
    int32_t chargeLevel = 0;
    int32_t hpLevel = 0;
    int32_t teamPosition = -1;  // in no place of the line-up
    bool isUnlocked = false;

    // The first record of vehicle `id` (ID value): only Tank01 (0) starts unlocked.
    static VehicleInfoRecord First(int id) {
        VehicleInfoRecord r;
        r.isUnlocked = id == 0;
        return r;
    }
};

// Power-up level, record name = the PowerUpType's name ("RapidFire" …).
struct PowerUpInfoRecord {
    using RecordData = PowerUpInfoRecord;
    static constexpr int32_t kMaxLevel = 9;  // levels 0..9
    int32_t level = 0;
    float fileVersion = 1.0f;
};

// The counting mission kinds share one layout; each kind is its own record type, so a
// record saved by one kind does not load into another.
struct CountingMissionRecord {
    bool isCompleted = false;
    float fileVersion = 1.0f;
    int32_t successAmount = 0;
    int32_t progressAmount = 0;
};
struct MissionCollectBoltsTotalRecord : CountingMissionRecord {
    using RecordData = MissionCollectBoltsTotalRecord;
};
struct MissionContinueRecord : CountingMissionRecord {
    using RecordData = MissionContinueRecord;
};
struct MissionShootBossTotalRecord : CountingMissionRecord {
    using RecordData = MissionShootBossTotalRecord;
};
struct MissionShootMiniBossTotalRecord : CountingMissionRecord {
    using RecordData = MissionShootMiniBossTotalRecord;
};
struct MissionShootTotalRecord : CountingMissionRecord {
    using RecordData = MissionShootTotalRecord;
};
struct MissionShootUsingEnemyBombRecord : CountingMissionRecord {
    using RecordData = MissionShootUsingEnemyBombRecord;
};
struct MissionWaveClearedRecord : CountingMissionRecord {
    using RecordData = MissionWaveClearedRecord;
};

// Same fields, but saved progress before goal.
struct MissionCollectCoinMagnetPowerUpRecord : CountingMissionRecord {
    using RecordData = MissionCollectCoinMagnetPowerUpRecord;
};

struct MissionCollectPowerUpRecord {
    using RecordData = MissionCollectPowerUpRecord;
    bool isCompleted = false;
    float fileVersion = 1.0f;
    int32_t powerUpType = 0;  // PowerUpType value
    int32_t successAmount = 0;
    int32_t progressAmount = 0;
};

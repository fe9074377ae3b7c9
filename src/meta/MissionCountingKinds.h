#pragma once
// The counting mission kinds: each counts one event of the bus (+1 per event) towards its
// goal and keeps its progress in its own record between runs. Description arguments: {0}
// the goal, {1} what remains.
//
//   kind                               event                        raised by
//   MissionCollectBoltsTotal           "CollectBolts"               a bolt pickup delivering
//   MissionCollectCoinMagnetPowerUp    "CollectCoinMagnetPowerUp"   a coin pulled in by the magnet
//   MissionContinue                    "ContinueTotal"              the player continuing a run
//   MissionShootBossTotal              "ShootBoss"                  a boss destroyed
//   MissionShootMiniBossTotal          "ShootMiniBoss"              nothing in this version
//   MissionShootTotal                  "ShootTotal"                 any enemy or boss destroyed
//   MissionShootUsingEnemyBomb         "EnemyBomb"                  an exploding enemy bullet hitting an enemy
//   MissionWaveCleared                 "WaveCleared"                a wave's last enemy destroyed
#include <algorithm>
#include <charconv>
#include <string>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "meta/Mission.h"
#include "persistence/RecordData.h"
#include "platform/store/RecordStore.h"
#include "platform/ui/Text.h"

// Record is the kind's record data (persistence/RecordData.h): the field order lives in its
// record type, so the magnet kind's progress-before-goal order needs nothing here.
template <class Record>
class CountingMission : public Mission {
public:
    void StartListening() override {
        if (listening) return;
        listening = true;
        // Resolved once: completing (which stops listening mid-kill) looks nothing up.
        if (!event_.valid()) event_ = EventId(EventName());
        EventManager::StartListening(event_, Listener());
    }
    void StopListening() override {
        if (!listening) return;
        listening = false;
        EventManager::StopListening(event_, Listener());
    }
    void AddAmount() { CountOne(); }

    void LoadMissionProgress() override {
        BindCountRecord<Record>();
        Record r;
        if (RecordStore::Load(savedFileName, r)) {
            std::string field, reason;
            if (CheckGoalAndProgress(r.successAmount, r.progressAmount, field, reason)) {
                isCompleted = r.isCompleted;
                fileVersion = r.fileVersion;
                successAmount = r.successAmount;
                progressAmount = r.progressAmount;
                return;
            }
            LogDamagedRecord(field, reason);
        }
        fileVersion = 1.0f;
        Save(true);  // the goal drawn now is the mission's from here on
    }
    // Every counted event: kept in memory and written with the save's next flush (a balance
    // change, pause, quit, the next scene load), not a save of its own for every kill; the
    // record's slot was bound when it was loaded, so a count looks nothing up.
    void SaveMissionProgress() override { Save(false); }
    void UpdateDescription() override {
        Text* label = missionDescriptionText.Get();
        if (!label) return;
        char goal[16], left[16];
        const char* goalEnd = std::to_chars(goal, goal + sizeof goal, successAmount).ptr;
        const char* leftEnd = std::to_chars(left, left + sizeof left, Remaining()).ptr;
        FormatDescriptionInto(label->text, localisedMissionDescription,
                              {std::string_view(goal, static_cast<size_t>(goalEnd - goal)),
                               std::string_view(left, static_cast<size_t>(leftEnd - left))});
    }

protected:
    virtual const char* EventName() const = 0;
    virtual int Remaining() const { return std::clamp(successAmount - progressAmount, 0, std::max(successAmount, 0)); }

private:
    void Save(bool atOnce) {
        Record r;
        r.isCompleted = isCompleted;
        r.fileVersion = fileVersion;
        r.successAmount = successAmount;
        r.progressAmount = progressAmount;
        SaveRecord(r, atOnce);
    }
    EventListener Listener() { return EventListener::Of<CountingMission>(this, &CountingMission::AddAmount); }
    EventId event_;
};

#define TREADFIRE_COUNTING_MISSION(Kind, Event)                              \
    class Kind : public CountingMission<Kind##Record> {                      \
    public:                                                                  \
        const char* KindName() const override { return #Kind; }              \
                                                                             \
    protected:                                                               \
        const char* EventName() const override { return CONSTANTS::Event; } \
    };
TREADFIRE_COUNTING_MISSION(MissionCollectBoltsTotal, M_COLLECT_BOLTS)
TREADFIRE_COUNTING_MISSION(MissionContinue, M_CONTINUE_TOTAL)
TREADFIRE_COUNTING_MISSION(MissionShootBossTotal, M_SHOOT_BOSS)
TREADFIRE_COUNTING_MISSION(MissionShootMiniBossTotal, M_SHOOT_MINI_BOSS)
TREADFIRE_COUNTING_MISSION(MissionShootTotal, M_SHOOT_TOTAL)
TREADFIRE_COUNTING_MISSION(MissionShootUsingEnemyBomb, M_SHOOT_ENEMY_BOMB_TOTAL)
TREADFIRE_COUNTING_MISSION(MissionWaveCleared, M_WAVE_CLEARED)
#undef TREADFIRE_COUNTING_MISSION

// Coins taken while the magnet pulls them. Its record keeps progress before the goal; its
// description is refreshed as soon as the record is read, and what remains is only held
// at 0 from below.
class MissionCollectCoinMagnetPowerUp : public CountingMission<MissionCollectCoinMagnetPowerUpRecord> {
public:
    const char* KindName() const override { return "MissionCollectCoinMagnetPowerUp"; }
    void LoadMissionProgress() override {
        CountingMission::LoadMissionProgress();
        UpdateDescription();
    }

protected:
    const char* EventName() const override { return CONSTANTS::M_COLLECT_COIN_MAGNET_POWER_UP; }
    int Remaining() const override { return std::max(successAmount - progressAmount, 0); }
};

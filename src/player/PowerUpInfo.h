#pragma once
// One upgradable power-up's saved level and its price list, kept in the record store under
// the type's name ("RapidFire" …). The record loads when the component is created: a
// missing or unreadable record is replaced by level 0 and written at once; a level outside
// 0..9 (a damaged save) is logged and brought into range, and the fix is saved.
#include <string>
#include <vector>

#include "persistence/RecordData.h"
#include "platform/GameObject.h"
#include "player/PowerUpType.h"

class PowerUpInfo : public Component, public PowerUpInfoRecord {
public:
    using RecordData = PowerUpInfoRecord;
    static constexpr int kMaxLevel = 9;  // the top level; a record above 8 counts as maxed

    PowerUpType powerUpType = PowerUpType::RapidFire;
    std::vector<int> powerUpUpgradeCost;  // coins from level L to L + 1, indexed by L
    std::string savedFileName;

    void Awake() override { LoadProgress(); }

    void LoadProgress();
    void SaveProgress();
    // Deletes the record; the level in memory stays (prestige restarts the game right after).
    void ResetProgress();
    // The price of the next level (0 when the list has no entry for it).
    int GetUpgradeCost() const;
    bool IsMaxed() const { return level > kMaxLevel - 1; }
};

/*
 * Moves the power-up's level between this component and its saved record, and looks up the next
 * price.
 */
#include "player/PowerUpInfo.h"

#include "persistence/RecordNames.h"
#include "persistence/RecordTypes.h"
#include "platform/Log.h"
#include "platform/store/RecordStore.h"

void PowerUpInfo::LoadProgress() {
    if (!RecordStore::IsRegistered<PowerUpInfoRecord>()) RegisterGameRecordTypes();
    // Saving and resetting use this name, so LoadProgress must run before them.
    savedFileName = RecordNames::PowerUp(static_cast<int>(powerUpType));
    PowerUpInfoRecord& data = *this;
    // A level outside 0..kMaxLevel reads as 0 and the record is saved repaired (RecordTypes.cpp).
    LoadOrCreateRecord(savedFileName, data, [](PowerUpInfoRecord& r) { r = PowerUpInfoRecord{}; });
}

void PowerUpInfo::SaveProgress() {
    const PowerUpInfoRecord& data = *this;
    RecordStore::Save(data, savedFileName);
}

void PowerUpInfo::ResetProgress() {
    if (RecordStore::Exists(savedFileName)) RecordStore::Delete(savedFileName);
}

// With prices {100, 200}, level 1 costs 200 and level 2 returns 0, which means no price, not a
// free upgrade.
int PowerUpInfo::GetUpgradeCost() const {
    if (level < 0 || level >= static_cast<int>(powerUpUpgradeCost.size())) return 0;
    return powerUpUpgradeCost[static_cast<size_t>(level)];
}

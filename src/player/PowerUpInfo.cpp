#include "player/PowerUpInfo.h"

#include "persistence/RecordNames.h"
#include "persistence/RecordTypes.h"
#include "platform/Log.h"
#include "platform/store/RecordStore.h"

void PowerUpInfo::LoadProgress() {
    if (!RecordStore::IsRegistered<PowerUpInfoRecord>()) RegisterGameRecordTypes();
    savedFileName = RecordNames::PowerUp(static_cast<int>(powerUpType));
    PowerUpInfoRecord& data = *this;
    if (!LoadOrCreateRecord(savedFileName, data, [](PowerUpInfoRecord& r) { r = PowerUpInfoRecord{}; }))
        return;
    if (level >= 0 && level <= kMaxLevel) return;
    const int fixed = level < 0 ? 0 : kMaxLevel;
    Debug::LogWarning("record " + savedFileName + ": level " + std::to_string(level) + " is outside 0.." +
                      std::to_string(kMaxLevel) + "; using " + std::to_string(fixed));
    level = fixed;
    SaveProgress();
}

void PowerUpInfo::SaveProgress() {
    const PowerUpInfoRecord& data = *this;
    RecordStore::Save(data, savedFileName);
}

void PowerUpInfo::ResetProgress() {
    if (RecordStore::Exists(savedFileName)) RecordStore::Delete(savedFileName);
}

int PowerUpInfo::GetUpgradeCost() const {
    if (level < 0 || level >= static_cast<int>(powerUpUpgradeCost.size())) return 0;
    return powerUpUpgradeCost[static_cast<size_t>(level)];
}

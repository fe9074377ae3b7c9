#pragma once
// Record names and the load-or-create step every record owner runs.
#include <string>

#include "platform/store/RecordStore.h"

namespace RecordNames {
// The ID value's name: 0 → "Tank01" … 9 → "Tank10"; "" outside that range.
std::string Vehicle(int id);
// The PowerUpType value's name: 0 → "RapidFire" … 6 → "TwinBee"; "" outside that range.
std::string PowerUp(int type);
inline constexpr int kVehicleCount = 10;
inline constexpr int kPowerUpTypeCount = 7;
}  // namespace RecordNames

// Loads record `name` into `object` when a readable one exists; otherwise `setFirst(object)`
// puts the first values in and they are saved at once. True when a saved record was loaded.
template <class T, class F>
bool LoadOrCreateRecord(const std::string& name, T& object, F&& setFirst) {
    if (RecordStore::Exists(name) && RecordStore::Load(name, object)) return true;
    setFirst(object);
    RecordStore::Save(object, name);
    return false;
}

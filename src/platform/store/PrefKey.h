#pragma once
// A preference key found once: made with its name (typically a static next to the code that
// uses it), it remembers the running store's entry for that name and reads and writes it
// directly, with no hashing, compare or allocation, as long as that store lives. A new store
// (another engine) is noticed and the entry found again.
//
//     static PrefKey completed(CONSTANTS::NUMBER_OF_MISSION_COMPLETED);
//     Prefs::SetInt(completed, Prefs::GetInt(completed, 0) + 1);
#include <cstdint>
#include <string>

#include "platform/store/StoreModule.h"

class PrefKey {
public:
    explicit PrefKey(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // The entry in `store`, found on first use with that store.
    StoreModule::Slot& In(StoreModule& store) {
        if (!slot_ || storeSerial_ != store.serial()) {
            slot_ = &store.SlotOf(name_);
            storeSerial_ = store.serial();
        }
        return *slot_;
    }

private:
    std::string name_;
    StoreModule::Slot* slot_ = nullptr;
    uint64_t storeSerial_ = 0;
};

/*
 * Turns zero-based vehicle and power-up numbers into record names.
 */
#include "persistence/RecordNames.h"

#include <cstdio>

std::string RecordNames::Vehicle(int id) {
    if (id < 0 || id >= kVehicleCount) return {};
    char buf[16];
    // IDs count from 0 but names from 1, padded to two digits: id 0 gives Tank01, id 9 gives
    // Tank10.
    std::snprintf(buf, sizeof buf, "Tank%02d", id + 1);
    return buf;
}

std::string RecordNames::PowerUp(int type) {
    static const char* const kNames[kPowerUpTypeCount] = {"RapidFire", "Magnet",     "Heal",   "Sidekick",
                                                          "Shield",    "XPIncrease", "TwinBee"};
    if (type < 0 || type >= kPowerUpTypeCount) return {};
    return kNames[type];
}

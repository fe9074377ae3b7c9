#pragma once
// Time stamps in the preferences store: the trusted clock's now as the decimal string of a
// file time (100-ns ticks since 1601-01-01 UTC) under a plain key. A stamp that does not
// parse reads like a missing one (with a warning), so a hand-edited save cannot stop a run.
#include <cstdint>
#include <string>

class SaveTimeStamp {
public:
    static void WriteNow(const std::string& key);
    static void Write(const std::string& key, int64_t ticks);
    // False when the key is missing or does not hold a stamp.
    static bool Read(const std::string& key, int64_t& ticks);
    // Whole seconds from the stamp to the trusted clock's now; false as Read.
    static bool SecondsSince(const std::string& key, int64_t& seconds);
};

/*
 * Keeps tick counts as strings in Prefs, with TrustedClock supplying the current time and both
 * conversions.
 */
#include "persistence/SaveTimeStamp.h"

#include "platform/Log.h"
#include "platform/clock/TrustedClock.h"
#include "platform/store/Prefs.h"

void SaveTimeStamp::WriteNow(const std::string& key) {
    Write(key, TrustedClock::UtcNowTicks());
}

void SaveTimeStamp::Write(const std::string& key, int64_t ticks) {
    Prefs::SetString(key, TrustedClock::ToStamp(ticks));
}

bool SaveTimeStamp::Read(const std::string& key, int64_t& ticks) {
    // A missing key returns without a warning; the log is for text that fails to parse.
    if (!Prefs::HasKey(key)) return false;
    const std::string text = Prefs::GetString(key, "");
    if (TrustedClock::ParseStamp(text, ticks)) return true;
    Debug::LogWarning("Saved time stamp \"" + key + "\" is not a time stamp; it counts as missing.");
    return false;
}

// When Read fails, seconds is left unwritten, so callers must test the result first.
bool SaveTimeStamp::SecondsSince(const std::string& key, int64_t& seconds) {
    int64_t then = 0;
    if (!Read(key, then)) return false;
    seconds = TrustedClock::ElapsedSeconds(then, TrustedClock::UtcNowTicks());
    return true;
}

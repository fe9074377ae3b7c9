/*
 * Checks a clock that counts ticks from 1601 in UTC and does not go backwards, even across
 * restarts. Tests that need a known time set it with UseFixedTime and move it with
 * AdvanceFixedTime, while Now() returns the latest time seen so far if the device time is behind
 * it. That latest time is kept in the save folder through StoreModule, so engines opened one after
 * another on the same folder share it. The remaining tests cover the static conversions: stamps as
 * text, elapsed seconds and calendar dates.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Engine.h"
#include "platform/clock/TrustedClock.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/StoreModule.h"

namespace {
// A tick is 100 ns, ten million to the second.
constexpr int64_t kSecond = TrustedClock::kTicksPerSecond;
// 2026-01-02 03:04:05 UTC
const int64_t kT0 = TrustedClock::FromUnixSeconds(1767323045);

}  // namespace

TEST(TrustedClock, SystemTimeIsAFileTimeInUtc) {
    SaveFolder folder;
    Engine engine(folder.config());
    const int64_t unixNow = static_cast<int64_t>(std::time(nullptr));
    const int64_t ticks = TrustedClock::UtcNowTicks();
    // Two seconds of slack cover the rounding to whole seconds and the time that passes between
    // the two readings.
    EXPECT_NEAR(static_cast<double>(TrustedClock::ToUnixSeconds(ticks)), static_cast<double>(unixNow), 2.0);
    // From 1601 to 1970 there are 11,644,473,600 seconds, here in ticks.
    EXPECT_EQ(TrustedClock::kUnixEpochTicks, 116444736000000000);
    const TrustedClock::DateTime d = TrustedClock::ToUtcDateTime(kT0);
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 2);
    EXPECT_EQ(d.hour, 3);
    EXPECT_EQ(d.minute, 4);
    EXPECT_EQ(d.second, 5);
    const TrustedClock::DateTime epoch = TrustedClock::ToUtcDateTime(0);
    EXPECT_EQ(epoch.year, 1601);
    EXPECT_EQ(epoch.month, 1);
    EXPECT_EQ(epoch.day, 1);
}

TEST(TrustedClock, NeverRunsBackWithinARun) {
    SaveFolder folder;
    Engine engine(folder.config());
    TrustedClock& clock = engine.Module<TrustedClock>();
    clock.UseFixedTime(kT0);
    EXPECT_EQ(clock.Now(), kT0);
    clock.AdvanceFixedTime(90 * kSecond);
    EXPECT_EQ(clock.Now(), kT0 + 90 * kSecond);
    clock.AdvanceFixedTime(-3600 * kSecond);  // the device clock is set back an hour
    EXPECT_EQ(clock.Now(), kT0 + 90 * kSecond);
    // The device time stood at +90 - 3600 = -3510 s, so adding 3610 s brings it to +100 s. Now()
    // follows it again from there, with nothing left over from the setback.
    clock.AdvanceFixedTime(3600 * kSecond + 10 * kSecond);
    EXPECT_EQ(clock.Now(), kT0 + 100 * kSecond);
}

TEST(TrustedClock, NeverReadsEarlierThanTheLatestTimeOfAnEarlierRun) {
    // All three engines use this folder. The inner blocks destroy each engine before the next one
    // opens, so its data is written by then.
    SaveFolder folder;
    {
        Engine engine(folder.config());
        TrustedClock& clock = engine.Module<TrustedClock>();
        clock.UseFixedTime(kT0 + 500 * kSecond);
        // Called for its effect: this reading makes +500 s the latest time the first run has seen.
        clock.Now();
    }  // flushed at shutdown
    {
        Engine engine(folder.config());
        TrustedClock& clock = engine.Module<TrustedClock>();
        clock.UseFixedTime(kT0);  // the device clock went back between runs
        EXPECT_EQ(clock.Now(), kT0 + 500 * kSecond);
        clock.AdvanceFixedTime(600 * kSecond);
        EXPECT_EQ(clock.Now(), kT0 + 600 * kSecond);
        engine.SendApplicationPause(true);
    }
    Engine engine(folder.config());
    // Read straight from the store, without asking the clock, to show that the higher value of the
    // second run replaced the first one.
    EXPECT_EQ(engine.Module<StoreModule>().clockHighWater(), kT0 + 600 * kSecond);
}

TEST(TrustedClock, StampsParseStrictly) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // The first stamp is kT0 in ticks: (11,644,473,600 + 1,767,323,045) × 10,000,000. The largest
    // 64-bit value is accepted and the next one up is refused, not wrapped or clamped.
    const Case cases[] = {
        {"134117966450000000", true, 134117966450000000},
        {"0", true, 0},
        {"-5", true, -5},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {" 12", false, 0},
        {"12 ", false, 0},
        {"+12", false, 0},
        {"1.5", false, 0},
        {"12abc", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // 77 is a marker: a failed parse must leave the caller's value as it was.
        int64_t out = 77;
        EXPECT_EQ(TrustedClock::ParseStamp(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 77) << c.text;
    }
    EXPECT_EQ(TrustedClock::ToStamp(kT0), std::to_string(kT0));
}

TEST(TrustedClock, ElapsedTimeIsInWholeSecondsDaysIncluded) {
    EXPECT_EQ(TrustedClock::ElapsedSeconds(kT0, kT0 + 3 * 86400 * kSecond + 7 * kSecond + kSecond / 2),
              3 * 86400 + 7);
    // One tick short of a second still counts as 0, because parts of a second are dropped.
    EXPECT_EQ(TrustedClock::ElapsedSeconds(kT0, kT0 + kSecond - 1), 0);
    EXPECT_EQ(TrustedClock::ElapsedSeconds(kT0 + 5 * kSecond, kT0), -5);
}

TEST(TrustedClock, StampsFromTheEdgesOfTheRangeAreHarmless) {
    // A hand-edited save can hold any 64-bit stamp.
    EXPECT_EQ(TrustedClock::ElapsedSeconds(INT64_MIN, kT0), INT64_MAX / kSecond);
    // This difference fits in 64 bits and must be exact. In the other three cases the subtraction
    // would overflow, so the result is held at the nearest 64-bit limit before it is divided into
    // seconds.
    EXPECT_EQ(TrustedClock::ElapsedSeconds(INT64_MAX, kT0), (kT0 - INT64_MAX) / kSecond);
    EXPECT_EQ(TrustedClock::ElapsedSeconds(INT64_MAX, INT64_MIN), INT64_MIN / kSecond);
    EXPECT_EQ(TrustedClock::ElapsedSeconds(INT64_MIN, INT64_MAX), INT64_MAX / kSecond);
    // No particular date is expected for these extremes, only month and day numbers that start at
    // 1.
    for (int64_t ticks : {INT64_MIN, INT64_MAX, int64_t{-1}}) {
        const TrustedClock::DateTime local = TrustedClock::ToLocalDateTime(ticks);
        const TrustedClock::DateTime utc = TrustedClock::ToUtcDateTime(ticks);
        EXPECT_GE(local.month, 1);
        EXPECT_GE(utc.day, 1);
    }
    // Rounds down, not towards zero: one tick before the epoch belongs to second -1, where plain
    // integer division would give 0.
    EXPECT_EQ(TrustedClock::ToUnixSeconds(TrustedClock::kUnixEpochTicks - 1), -1);
    EXPECT_EQ(TrustedClock::ToUnixSeconds(TrustedClock::kUnixEpochTicks), 0);
}

#pragma once
// The game's wall clock: UTC now as a file time (100-ns ticks since 1601-01-01 00:00 UTC).
// It never reads earlier than the latest time it has handed out, in this run or an earlier
// one: the high-water mark is kept in the save store and written with each flush. Setting
// the device clock back therefore cannot rewind idle income or mission countdowns; the clock
// simply stands still until real time catches up. Setting it forward is not detected (there
// is no network time to compare with).
//
// Tests replace the wall source (SetSource / UseFixedTime); the guard applies all the same.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/EngineModule.h"

class StoreModule;

class TrustedClock : public EngineModule {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    // 1970-01-01 as a file time.
    static constexpr int64_t kUnixEpochTicks = 116'444'736'000'000'000;
    // A saved mark later than the wall clock by more than this is damage (or a clock that
    // was set far ahead), not a clock set back: it is logged and replaced by the wall time,
    // instead of freezing every later time stamp until then.
    static constexpr int64_t kMarkFutureMargin = 366LL * 86400 * kTicksPerSecond;

    using Source = std::function<int64_t()>;

    explicit TrustedClock(Engine& engine);

    // The running engine's clock, now.
    static int64_t UtcNowTicks();

    int64_t Now();
    // Replaces the wall source (file-time ticks); an empty source restores the system clock.
    void SetSource(Source source);
    // A fixed wall time that moves only by AdvanceFixedTime.
    void UseFixedTime(int64_t ticks);
    void AdvanceFixedTime(int64_t ticks);

    static int64_t SystemNowTicks();
    static int64_t FromUnixSeconds(int64_t seconds) { return kUnixEpochTicks + seconds * kTicksPerSecond; }
    static int64_t ToUnixSeconds(int64_t ticks);
    // Whole seconds from `from` to `to` (truncated toward zero; negative when `to` is earlier).
    // Stamps come from the save file, so any two values must work, however far apart.
    static int64_t ElapsedSeconds(int64_t from, int64_t to);

    // The stored form of a time stamp: the decimal digits of the tick count.
    static std::string ToStamp(int64_t ticks);
    // Strict: optional '-', then digits only, within 64 bits. False leaves `out` alone.
    static bool ParseStamp(const std::string& text, int64_t& out);

    struct DateTime {
        int year = 1601, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    };
    // A time the C library cannot express reads as 1601-01-01 00:00:00.
    static DateTime ToUtcDateTime(int64_t ticks);
    static DateTime ToLocalDateTime(int64_t ticks);

private:
    StoreModule* store_;
    Source source_;
    int64_t fixed_ = 0;
    int64_t latest_ = 0;
};

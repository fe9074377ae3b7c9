/*
 * Hands out wall time in ticks that does not run backwards, and converts ticks to seconds, dates
 * and stored text. Now compares its source with latest_, which starts from the mark in the save
 * store, and passes each new maximum back to that store. The conversions are static and touch no
 * clock state.
 */
#include "platform/clock/TrustedClock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/StoreModule.h"

// store_ is declared before latest_ in the class, so it is already set when the saved mark is read
// through it.
TrustedClock::TrustedClock(Engine& engine)
    : EngineModule(engine), store_(&engine.Module<StoreModule>()), latest_(store_->clockHighWater()) {}

int64_t TrustedClock::UtcNowTicks() {
    return Engine::Current().Module<TrustedClock>().Now();
}

// A mark 10 seconds ahead of the source is returned unchanged; one 400 days ahead exceeds the
// margin and is replaced by the source's time, the one case where the result moves back. An
// overflowing subtraction counts as too far ahead.
int64_t TrustedClock::Now() {
    const int64_t wall = source_ ? source_() : SystemNowTicks();
    int64_t ahead = 0;
    if (__builtin_sub_overflow(latest_, wall, &ahead) || ahead > kMarkFutureMargin) {
        Debug::LogWarning("Saved clock mark \"clock.latest\" = " + ToStamp(latest_) +
                          " lies far in the future; the current time is used (and saved)");
        latest_ = wall;
        store_->ResetClockTime(wall);
        return latest_;
    }
    if (wall > latest_) {
        latest_ = wall;
        store_->NoteClockTime(latest_);
    }
    return latest_;
}

void TrustedClock::SetSource(Source source) {
    source_ = std::move(source);
}

void TrustedClock::UseFixedTime(int64_t ticks) {
    fixed_ = ticks;
    // Reads fixed_ at each call, so AdvanceFixedTime takes effect without a new source.
    source_ = [this] { return fixed_; };
}

void TrustedClock::AdvanceFixedTime(int64_t ticks) {
    fixed_ += ticks;
}

int64_t TrustedClock::SystemNowTicks() {
    using namespace std::chrono;
    const int64_t micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // One microsecond is ten ticks.
    return kUnixEpochTicks + micros * 10;
}

int64_t TrustedClock::ToUnixSeconds(int64_t ticks) {
    // Floor division first, so no tick count overflows and instants before 1970 map to the
    // second they fall in.
    int64_t seconds = ticks / kTicksPerSecond;
    // Division truncates toward zero, so negative ticks need one second less: -1 tick belongs to
    // second -1, not 0.
    if (ticks % kTicksPerSecond < 0) --seconds;
    return seconds - kUnixEpochTicks / kTicksPerSecond;
}

int64_t TrustedClock::ElapsedSeconds(int64_t from, int64_t to) {
    int64_t d = 0;
    // On overflow the difference is pinned to the limit on the correct side, keeping its sign.
    if (__builtin_sub_overflow(to, from, &d)) d = to > from ? INT64_MAX : INT64_MIN;
    return d / kTicksPerSecond;
}

std::string TrustedClock::ToStamp(int64_t ticks) {
    return std::to_string(ticks);
}

bool TrustedClock::ParseStamp(const std::string& text, int64_t& out) {
    size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (i >= text.size()) return false;
    // strtoll would accept leading spaces or a plus sign, so the characters are checked first.
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size()) return false;
    out = static_cast<int64_t>(v);
    return true;
}

namespace {
TrustedClock::DateTime FromTm(const std::tm& tm) {
    TrustedClock::DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    return d;
}
}  // namespace

TrustedClock::DateTime TrustedClock::ToUtcDateTime(int64_t ticks) {
    const std::time_t t = static_cast<std::time_t>(ToUnixSeconds(ticks));
    std::tm tm{};
    // A failed conversion returns the DateTime defaults.
    if (!gmtime_r(&t, &tm)) return {};
    return FromTm(tm);
}

TrustedClock::DateTime TrustedClock::ToLocalDateTime(int64_t ticks) {
    const std::time_t t = static_cast<std::time_t>(ToUnixSeconds(ticks));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    return FromTm(tm);
}

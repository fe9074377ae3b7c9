/*
 * Walks the key table and repairs stored preferences in place. Run takes the store and one reading
 * of the clock, works out the stored name or names behind each table entry, and passes them to
 * Check. Check judges kind and range by the entry's type, then keeps, overwrites or deletes the
 * value and reports whether it changed anything. Those results add up to the count that decides
 * the final flush.
 */
#include "persistence/SaveValueCheck.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "persistence/SaveKeys.h"
#include "persistence/UtilGame.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/clock/TrustedClock.h"
#include "platform/store/StoreModule.h"

namespace {
using SaveKeys::KeyInfo;
using SaveKeys::Path;
using SaveKeys::Type;

// Nine significant digits tell any two floats apart, so 0.8f is logged as 0.800000012.
std::string Number(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

void Replaced(const std::string& key, const std::string& was, const KeyInfo& info, const std::string& now) {
    Debug::LogWarning("Saved value \"" + key + "\" = " + was + " is outside " + Number(info.lo) + ".." +
                      Number(info.hi) + "; " + now + " (and saved)");
}

// Checks one stored key against its table entry; true when it was replaced.
bool Check(StoreModule& store, const std::string& key, const KeyInfo& info, int64_t now) {
    using Kind = SaveDatabase::Kind;
    // A missing key is not a fault: nothing is written or counted, and readers apply their own
    // default.
    if (!store.HasKey(key)) return false;
    switch (info.type) {
        case Type::Int:
        case Type::Bool: {
            const bool isInt = store.KindOf(key) == Kind::Int;
            // The 0 for another kind is a placeholder that may lie in range, so isInt is tested
            // along with the bounds.
            const int32_t v = isInt ? store.GetInt(key) : 0;
            // An AchievedLevel of 0 is below its lower bound of 1 and is saved as 1. A bool of 2
            // gets the table default, where PrefsX::GetBool would have read false.
            if (isInt && v >= info.lo && v <= info.hi) return false;
            const std::string was = isInt ? std::to_string(v) : std::string("a value of another kind");
            if (info.slotted) {  // a slot without its value is an empty slot
                Replaced(key, was, info, "it is removed and reads as missing");
                store.DeleteKey(key);
                return true;
            }
            const auto def = static_cast<int32_t>(info.def);
            Replaced(key, was, info, "using " + std::to_string(def));
            store.SetInt(key, def);
            return true;
        }
        case Type::Float: {
            const bool isFloat = store.KindOf(key) == Kind::Float;
            const float v = isFloat ? store.GetFloat(key) : 0.0f;
            if (isFloat && std::isfinite(v) && v >= info.lo && v <= info.hi) return false;
            Replaced(key, isFloat ? Number(v) : std::string("a value of another kind"), info,
                     "using " + Number(info.def));
            store.SetFloat(key, static_cast<float>(info.def));
            return true;
        }
        case Type::TimeStamp: {
            const std::string text = store.KindOf(key) == Kind::String ? store.GetString(key) : std::string();
            int64_t ticks = 0;
            const bool parsed = TrustedClock::ParseStamp(text, ticks);
            // The margin is 864,000,000,000 ticks, so a stamp 23 hours ahead is kept as it is.
            if (parsed && ticks >= 0 && ticks <= now + SaveKeys::kStampFutureMargin) return false;
            // Past the test above, a parsed stamp later than now must exceed the margin; a
            // negative one falls to the else branch and is deleted.
            if (parsed && ticks > now) {
                Debug::LogWarning("Saved time stamp \"" + key + "\" = " + text +
                                  " lies in the future; using the current time (and saved)");
                store.SetString(key, TrustedClock::ToStamp(now));
            } else {
                Debug::LogWarning("Saved time stamp \"" + key + "\" = \"" + text +
                                  "\" is not a time stamp; it is removed and reads as missing");
                store.DeleteKey(key);
            }
            return true;
        }
    }
    return false;
}

// True when `key` is `prefix` followed by a slot number in plain decimal.
bool IsSlotKey(const std::string& key, const char* prefix) {
    const std::string p = prefix;
    if (key.size() <= p.size() || key.compare(0, p.size(), p) != 0) return false;
    // Matches the keys MissionKey builds: Mission0 and Mission12 pass, Mission07 does not.
    if (key[p.size()] == '0' && key.size() > p.size() + 1) return false;
    for (size_t i = p.size(); i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}
}  // namespace

int SaveValueCheck::Run() {
    StoreModule& store = Engine::Current().Module<StoreModule>();
    const int64_t now = TrustedClock::UtcNowTicks();
    int replaced = 0;
    for (const KeyInfo& info : SaveKeys::kTable) {
        if (info.slotted) {
            for (const std::string& key : store.Keys())
                if (IsSlotKey(key, info.key)) replaced += Check(store, key, info, now);
            continue;
        }
        // UtilGame values are stored under the stretched name, so a lookup by the plain key would
        // miss them.
        const std::string key = info.path == Path::UtilGame ? UtilGame::StretchedKey(info.key, "none") : info.key;
        replaced += Check(store, key, info, now);
        // The key's entry is made now (holding no value if there is none): the first write
        // of it in play, a fresh save's first level end say, makes none.
        store.SlotOf(key);
    }
    // One flush covers all the repairs, and a run that replaced nothing skips it.
    if (replaced > 0) store.Flush();
    return replaced;
}

// Impossible saved values are never played with: each key of the table and each record field
// has a range, a value outside it is logged with its key and replaced by its default, and the
// repaired value is what the save holds afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "persistence/RecordData.h"
#include "persistence/RecordTypes.h"
#include "persistence/SaveKeys.h"
#include "persistence/SaveValueCheck.h"
#include "persistence/UtilGame.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/clock/TrustedClock.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/StoreModule.h"
#include "support/RunProgram.h"

namespace {
// A fixed current time, so that what counts as the future does not depend on the day the tests
// run.
const int64_t kNow = TrustedClock::FromUnixSeconds(1767323045);

// Balances are stored under the stretched key; a value planted under the plain one would not be
// the balance.
std::string Coin() {
    return UtilGame::StretchedKey(SaveKeys::KEY_COIN, "none");
}
}  // namespace

TEST(SaveValueCheck, EveryKeyOutsideItsRangeIsLoggedReplacedAndSaved) {
    using namespace SaveKeys;
    struct Case {
        std::string key;
        std::function<void()> plant;
        std::optional<std::string> after;  // as the file holds it; nullopt = removed
    };
    // 400 days ahead, or 34,560,000 seconds; the LL makes the multiplication by the day length run
    // in 64 bits.
    const std::string farFuture = TrustedClock::ToStamp(kNow + 400LL * 86400 * TrustedClock::kTicksPerSecond);
    // Keys with a default get it back. Slot keys have none and are removed, and a quit stamp in
    // the future becomes the current time. The long joystick number is 0.8 held as a float and
    // printed with more digits than a float can keep exactly.
    const Case cases[] = {
        {Coin(), [] { Prefs::SetInt(Coin(), -500); }, "0"},
        {UtilGame::StretchedKey(KEY_GEM, "none"), [] { Prefs::SetInt(UtilGame::StretchedKey(KEY_GEM, "none"), -1); }, "0"},
        {UtilGame::StretchedKey(KEY_STATUS_SOUND, "none"),
         [] { Prefs::SetInt(UtilGame::StretchedKey(KEY_STATUS_SOUND, "none"), 7); }, "1"},
        {MUSIC_ON_PREF, [] { Prefs::SetString(MUSIC_ON_PREF, "yes"); }, "1"},
        {JOYSTICK_SENSITIVITY, [] { Prefs::SetFloat(JOYSTICK_SENSITIVITY, -1.0f); }, "0.800000011920929"},
        {JOYSTICK_SENSITIVITY, [] { Prefs::SetFloat(JOYSTICK_SENSITIVITY, 1e30f); }, "0.800000011920929"},
        {ACHIEVED_LEVEL, [] { Prefs::SetInt(ACHIEVED_LEVEL, 0); }, "1"},
        {PLAYER_PRESTIGE_COUNT, [] { Prefs::SetInt(PLAYER_PRESTIGE_COUNT, -3); }, "0"},
        {MAIN_VEHICLE_PREFS, [] { Prefs::SetInt(MAIN_VEHICLE_PREFS, 12); }, "0"},
        {NUMBER_OF_MISSION_COMPLETED, [] { Prefs::SetInt(NUMBER_OF_MISSION_COMPLETED, -9); }, "0"},
        {MissionKey(1), [] { Prefs::SetInt(MissionKey(1), -4); }, std::nullopt},
        {QUIT_TIME_STAMP, [farFuture] { Prefs::SetString(QUIT_TIME_STAMP, farFuture); }, TrustedClock::ToStamp(kNow)},
        {StartCountdownTimeKey(0), [] { Prefs::SetString(StartCountdownTimeKey(0), "yesterday"); }, std::nullopt},
        {StartCountdownTimeKey(2), [] { Prefs::SetString(StartCountdownTimeKey(2), "-5"); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // One folder goes through three runs: the first plants the bad value, the second repairs
        // it, the third finds nothing left to repair.
        SaveFolder folder;
        {
            Engine engine(folder.config());
            Prefs::SetInt(ACHIEVED_LEVEL, 7);  // a sound value beside it stays as it is
            // Comes after the 7 is written, because the rows for ACHIEVED_LEVEL itself must
            // overwrite it.
            c.plant();
        }
        {
            LogCapture log;
            Engine engine(folder.config());
            // Must come before Run, which judges the time stamps against this clock.
            engine.Module<TrustedClock>().UseFixedTime(kNow);
            // Run returns the number of values it replaced or removed; one was planted.
            EXPECT_EQ(SaveValueCheck::Run(), 1);
            EXPECT_EQ(log.Count("\"" + c.key + "\""), 1) << log.Text();
            // PeekPref gives nullopt for a key the file does not hold, which matches the rows that
            // expect a removal.
            EXPECT_EQ(folder.PeekPref(c.key), c.after);
            // In the row that plants a bad level, the repair leaves 1 there and not 7.
            if (c.key != ACHIEVED_LEVEL) {
                EXPECT_EQ(Prefs::GetInt(ACHIEVED_LEVEL), 7);
            }
        }
        LogCapture log;
        Engine engine(folder.config());
        engine.Module<TrustedClock>().UseFixedTime(kNow);
        // A second pass with nothing to do shows that the repair was saved and that the
        // replacement lies within the range, including the quit stamp that equals the current
        // time.
        EXPECT_EQ(SaveValueCheck::Run(), 0) << log.Text();
    }
}

TEST(SaveValueCheck, ANegativeBalanceIsNeverShownInTheRealProgram) {
    SaveFolder folder;
    {
        // The engine is closed at the end of this scope, before the program is started on the same
        // folder.
        Engine engine(folder.config());
        Prefs::SetInt(Coin(), -500);
        Prefs::SetInt(UtilGame::StretchedKey(SaveKeys::KEY_GEM, "none"), -20);
    }
    int status = 0;
    const std::string out =
        RunProgram({TREADFIRE_BINARY, "--headless", "--frames", "10", "--summary", "--save-dir", folder.path()}, status, true);
    // Both balances were negative in the save, so a zero in the summary shows that the repair came
    // before they were reported.
    EXPECT_NE(out.find("\"coinBalance\": 0,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"boltBalance\": 0,"), std::string::npos) << out;
    // The text stops before the identifier and so matches whichever one the program uses.
    EXPECT_NE(out.find("\"key_coin_none_"), std::string::npos) << out;
    EXPECT_EQ(folder.PeekPref(Coin()), "0");
}

TEST(SaveValueCheck, AClockMarkFarInTheFutureGivesWayToTheCurrentTime) {
    SaveFolder folder;
    {
        Engine engine(folder.config());
        // The largest possible mark: a clock that never runs behind its mark would stand still for
        // good.
        engine.Module<StoreModule>().NoteClockTime(std::numeric_limits<int64_t>::max());
    }
    {
        LogCapture log;
        Engine engine(folder.config());
        TrustedClock& clock = engine.Module<TrustedClock>();
        clock.UseFixedTime(kNow);
        // Had the mark been kept, Now would return it instead of the fixed time.
        EXPECT_EQ(clock.Now(), kNow);
        EXPECT_TRUE(log.Contains("\"clock.latest\"")) << log.Text();
        clock.AdvanceFixedTime(TrustedClock::kTicksPerSecond);
        EXPECT_EQ(clock.Now(), kNow + TrustedClock::kTicksPerSecond);  // time runs again
    }
    Engine engine(folder.config());
    // The store's mark has followed the clock to one second past kNow, and the new value is read
    // back in the next run.
    EXPECT_EQ(engine.Module<StoreModule>().clockHighWater(), kNow + TrustedClock::kTicksPerSecond);
    // A mark a little ahead (a clock set back an hour) still holds the clock.
    TrustedClock& clock = engine.Module<TrustedClock>();
    clock.UseFixedTime(kNow - 3600 * TrustedClock::kTicksPerSecond);
    // The clock is set an hour behind, yet Now answers with the mark. Only a mark far ahead is
    // given up; a near one keeps time from running backwards.
    EXPECT_EQ(clock.Now(), kNow + TrustedClock::kTicksPerSecond);
}

TEST(RecordRanges, AFieldOutsideItsRangeReadsAsItsFirstValueAndIsSavedSo) {
    // Each row names one field, the raw bits put in its place and the first value expected back.
    // Read as a signed int, 0x80000000 is the lowest int, 0xFFFFFFFF is -1 and 0xFFFFFFF0 is -16;
    // 100000 and 10 are above the ranges of their fields.
    struct Case {
        const char* field;
        int index;  // value number in the VehicleInfo record
        uint32_t bits;
        std::function<int(const VehicleInfoRecord&)> get;
        int expected;
    } cases[] = {
        {"attackLevel", 3, 100000, [](const VehicleInfoRecord& r) { return r.attackLevel; }, 0},
        {"hpLevel", 5, 0x80000000u, [](const VehicleInfoRecord& r) { return r.hpLevel; }, 0},
        {"vehicleLevel", 1, 0xFFFFFFFFu, [](const VehicleInfoRecord& r) { return r.vehicleLevel; }, 1},
        {"teamPosition", 6, 10, [](const VehicleInfoRecord& r) { return r.teamPosition; }, -1},
        {"remainingLife", 2, 0xFFFFFFF0u, [](const VehicleInfoRecord& r) { return r.remainingLife; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        SaveFolder folder;
        Engine engine(folder.config());
        RegisterGameRecordTypes();
        VehicleInfoRecord sound = VehicleInfoRecord::First(0);
        // Differs from the first value, so the check further down can tell a field that was kept
        // from a record that was reset as a whole.
        sound.chargeLevel = 4;
        RecordWriter w;
        RecordType_VehicleInfo().Write(sound, w);
        std::vector<uint8_t> bytes = w.bytes();
        // Past the leading byte, five bytes for each earlier value and this value's type byte. For
        // index 3 that is 1 + 15 + 1 = 17, so bytes 17 to 20 are replaced, low byte first; 100000
        // becomes A0 86 01 00.
        for (int b = 0; b < 4; ++b) bytes[1 + 5 * c.index + 1 + b] = static_cast<uint8_t>(c.bits >> (8 * b));
        SaveDatabase& db = engine.Module<StoreModule>().database();
        // Written straight to the database, so the altered bytes are stored just as they were
        // built.
        ASSERT_TRUE(db.WriteRecord("Tank01", "VehicleInfo", bytes));
        LogCapture log;
        VehicleInfoRecord r;
        // The load still succeeds: one bad field is replaced and does not cost the player the
        // record.
        ASSERT_TRUE(RecordStore::Load("Tank01", r));
        EXPECT_EQ(c.get(r), c.expected);
        EXPECT_EQ(r.chargeLevel, 4);  // the sound fields are kept
        EXPECT_TRUE(log.Contains("\"Tank01\": " + std::string(c.field))) << log.Text();
        VehicleInfoRecord again;
        // A new capture for the second load. The first load has already stored the repaired value,
        // so no range message may appear again.
        LogCapture quiet;
        ASSERT_TRUE(RecordStore::Load("Tank01", again));
        EXPECT_EQ(c.get(again), c.expected);
        EXPECT_FALSE(quiet.Contains("outside")) << quiet.Text();
    }
}

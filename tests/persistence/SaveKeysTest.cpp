/*
 * Checks the small values kept in Prefs: their keys, their defaults in an empty save, and the
 * helpers around them. PrefsX keeps a bool as an int, SaveTimeStamp keeps clock ticks as decimal
 * text, and UtilGame lengthens a key with a child name and the application identifier before using
 * the store. DataSaved's balances go through those lengthened keys, so the tests compare what the
 * helpers return with what lies under the raw keys and in the saved file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "persistence/DataSaved.h"
#include "persistence/PrefsX.h"
#include "persistence/SaveKeys.h"
#include "persistence/SaveTimeStamp.h"
#include "persistence/UtilGame.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/clock/TrustedClock.h"
#include "platform/store/Prefs.h"
#include "platform/store/SaveFolder.h"

TEST(SaveKeys, AFreshInstallReadsTheTableDefaults) {
    SaveFolder folder;
    Engine engine(folder.config());
    using namespace SaveKeys;
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 0);
    EXPECT_TRUE(DataSaved::Get_Status_Sound());
    EXPECT_TRUE(DataSaved::Get_Status_Music());
    EXPECT_TRUE(PrefsX::GetBool(MUSIC_ON_PREF, MUSIC_ON_PREF_DEFAULT));
    EXPECT_TRUE(PrefsX::GetBool(SFX_ON_PREF, SFX_ON_PREF_DEFAULT));
    EXPECT_FALSE(PrefsX::GetBool(SHADOW_PREFERENCE, SHADOW_PREFERENCE_DEFAULT));
    // Read without a default, a missing bool is false.
    EXPECT_FALSE(PrefsX::GetBool(SHOULD_SEND_IDLE_LOCAL_NOTIFICATION));
    EXPECT_EQ(Prefs::GetFloat(JOYSTICK_SENSITIVITY, JOYSTICK_SENSITIVITY_DEFAULT), 0.8f);
    EXPECT_EQ(Prefs::GetInt(ACHIEVED_LEVEL, ACHIEVED_LEVEL_DEFAULT), 1);
    EXPECT_EQ(Prefs::GetInt(PLAYER_PRESTIGE_COUNT, PLAYER_PRESTIGE_COUNT_DEFAULT), 0);
    EXPECT_EQ(Prefs::GetInt(MAIN_VEHICLE_PREFS, MAIN_VEHICLE_PREFS_DEFAULT), 0);
    EXPECT_EQ(Prefs::GetInt(NUMBER_OF_MISSION_COMPLETED, NUMBER_OF_MISSION_COMPLETED_DEFAULT), 0);
    int64_t stamp = 0;
    // A missing stamp is reported by the return value, so no tick count has to be set aside to
    // mean "none".
    EXPECT_FALSE(SaveTimeStamp::Read(QUIT_TIME_STAMP, stamp));
    // Slot keys have no default entry; an empty slot is simply a key that is absent.
    EXPECT_FALSE(Prefs::HasKey(MissionKey(0)));
    EXPECT_FALSE(SaveTimeStamp::Read(StartCountdownTimeKey(2), stamp));
}

TEST(SaveKeys, SlotKeysAreThePrefixAndThePlainSlotNumber) {
    EXPECT_EQ(SaveKeys::MissionKey(0), "Mission0");
    // The number is not padded, so slot 12 is "Mission12" and slot 2 would be "Mission2".
    EXPECT_EQ(SaveKeys::MissionKey(12), "Mission12");
    EXPECT_EQ(SaveKeys::StartCountdownTimeKey(2), "StartCountdownTime2");
}

TEST(SaveKeys, TimeStampsRoundTripAndABadOneReadsAsMissing) {
    SaveFolder folder;
    Engine engine(folder.config());
    TrustedClock& clock = engine.Module<TrustedClock>();
    const int64_t t0 = TrustedClock::FromUnixSeconds(1767323045);
    // With a fixed clock the elapsed time can be compared exactly.
    clock.UseFixedTime(t0);
    SaveTimeStamp::WriteNow(SaveKeys::QUIT_TIME_STAMP);
    EXPECT_EQ(Prefs::GetString(SaveKeys::QUIT_TIME_STAMP), std::to_string(t0));
    // Two days and 301 seconds: 172800 + 301 = 173101 seconds, which SecondsSince must return
    // after turning ticks back into seconds.
    clock.AdvanceFixedTime(2 * 86400 * TrustedClock::kTicksPerSecond + 301 * TrustedClock::kTicksPerSecond);
    int64_t seconds = 0;
    ASSERT_TRUE(SaveTimeStamp::SecondsSince(SaveKeys::QUIT_TIME_STAMP, seconds));
    EXPECT_EQ(seconds, 2 * 86400 + 301);

    LogCapture log;
    Prefs::SetString(SaveKeys::QUIT_TIME_STAMP, "yesterday");
    EXPECT_FALSE(SaveTimeStamp::SecondsSince(SaveKeys::QUIT_TIME_STAMP, seconds));
    Prefs::SetInt(SaveKeys::StartCountdownTimeKey(0), 5);  // wrong kind altogether
    int64_t ticks = 0;
    EXPECT_FALSE(SaveTimeStamp::Read(SaveKeys::StartCountdownTimeKey(0), ticks));
    // Two failed reads, two messages: one for text that is no number, one for an int stored where
    // text belongs.
    EXPECT_EQ(log.Count("is not a time stamp"), 2);
}

TEST(PrefsX, BoolsAreStrictOnes) {
    SaveFolder folder;
    Engine engine(folder.config());
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool withDefaultTrue;
        bool withoutDefault;
    };
    // Only a stored 1 is true. Other ints are false even when the default is true, because the key
    // exists and the default no longer counts. A string is of the wrong kind and is treated like a
    // missing key, so "1" gives the default.
    const Case cases[] = {
        {"missing", [] {}, true, false},
        {"holds 1", [] { Prefs::SetInt("k", 1); }, true, true},
        {"holds 0", [] { Prefs::SetInt("k", 0); }, false, false},
        {"holds 2", [] { Prefs::SetInt("k", 2); }, false, false},
        {"holds -1", [] { Prefs::SetInt("k", -1); }, false, false},
        {"SetBool true", [] { PrefsX::SetBool("k", true); }, true, true},
        {"SetBool false", [] { PrefsX::SetBool("k", false); }, false, false},
        {"holds a string", [] { Prefs::SetString("k", "1"); }, true, false},
    };
    for (const Case& c : cases) {
        // The rows share one key, so what the previous row left must be removed; the "missing" row
        // depends on it.
        Prefs::DeleteKey("k");
        c.plant();
        EXPECT_EQ(PrefsX::GetBool("k", true), c.withDefaultTrue) << c.what;
        EXPECT_EQ(PrefsX::GetBool("k"), c.withoutDefault) << c.what;
    }
    PrefsX::SetBool("k", true);
    // The fallback -1 is neither of the two stored forms, so a bool that was not written as an int
    // would show up.
    EXPECT_EQ(Prefs::GetInt("k", -1), 1);
    PrefsX::SetBool("k", false);
    EXPECT_EQ(Prefs::GetInt("k", -1), 0);
}

TEST(UtilGame, KeysAreStretchedWithChildAndIdentifier) {
    SaveFolder folder;
    Engine engine(folder.config());
    // The key, the child and the identifier are joined with underscores, in that order.
    EXPECT_EQ(UtilGame::StretchedKey("key_coin", "none"),
              std::string("key_coin_none_") + Application::identifier());
    DataSaved::Set_Sum_Coin(250, false);
    EXPECT_FALSE(Prefs::HasKey("key_coin"));
    // The balance was written under the stretched key only, so the plain key still gives the
    // fallback.
    EXPECT_EQ(Prefs::GetInt("key_coin", -1), -1);
    EXPECT_EQ(Prefs::GetInt(std::string("key_coin_none_") + Application::identifier()), 250);
    // A value under the plain key is not the balance either.
    Prefs::SetInt("key_coin", 999);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 250);
    // Another build's identifier is another key.
    Prefs::SetInt("key_Gem_none_com.other.build", 77);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 0);

    UtilGame::SetDataInt("slot", 3, "child");
    EXPECT_EQ(UtilGame::GetDataInt("slot", 0, "child"), 3);
    // The child is part of the key: the 3 stored for "child" is invisible under "none".
    EXPECT_EQ(UtilGame::GetDataInt("slot", 0, "none"), 0);
    // The forms without a child argument use "none", as the file keys in the next test show.
    UtilGame::SetString("name", "Ada");
    EXPECT_EQ(UtilGame::GetString("name", "x"), "Ada");
    EXPECT_EQ(UtilGame::GetString("other", "x"), "x");
    EXPECT_TRUE(UtilGame::GetBool("flag", true));
    UtilGame::SetBool("flag", false);
    EXPECT_FALSE(UtilGame::GetBool("flag", true));
    EXPECT_TRUE(UtilGame::GetDataBool("flag", true, "other"));  // another child: not set
}

TEST(UtilGame, EverySetIsOnDiskBeforeItReturns) {
    SaveFolder folder;
    Engine engine(folder.config());
    const std::string id = Application::identifier();
    LogCapture log;
    UtilGame::SetDataInt("key_coin", 40, "none");
    // Looked up while the engine is still running, so the value cannot owe its place in the file
    // to a shutdown.
    EXPECT_EQ(folder.PeekPref("key_coin_none_" + id), "40");
    EXPECT_TRUE(log.Contains("KEY_OK : key_coin_none_" + id));
    UtilGame::SetBool("KEY_Status_Music", false);
    // A bool reaches the file as 0 or 1.
    EXPECT_EQ(folder.PeekPref("KEY_Status_Music_none_" + id), "0");
    UtilGame::SetString("s", "v");
    EXPECT_EQ(folder.PeekPref("s_none_" + id), "v");
    // The flush takes the pending plain writes with it: the store is flushed whole.
    Prefs::SetInt("AchievedLevel", 4);
    UtilGame::SetDataBool("b", true, "none");
    // Written through Prefs directly, this key is not stretched.
    EXPECT_EQ(folder.PeekPref("AchievedLevel"), "4");
    EXPECT_EQ(log.Count("KEY_OK"), 1);  // only SetDataInt logs
}

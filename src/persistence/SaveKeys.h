#pragma once
// Every key the game keeps in the preferences store, with its type, default and access
// path. Each key is always used through the same path:
//   Direct   - Prefs by the plain key (ints, floats, strings; a bool written here is int 1)
//   PrefsX   - a bool stored as int 1/0 under the plain key
//   UtilGame - under the stretched key (child "none"), flushed on every write
// Time stamps are strings of file-time ticks (see SaveTimeStamp).
#include <cstdint>
#include <limits>
#include <string>

namespace SaveKeys {

// UtilGame (child "none")
inline constexpr const char* KEY_COIN = "key_coin";  // int, default 0: coin balance
inline constexpr int KEY_COIN_DEFAULT = 0;
inline constexpr const char* KEY_GEM = "key_Gem";  // int, default 0: bolt balance
inline constexpr int KEY_GEM_DEFAULT = 0;
inline constexpr const char* KEY_STATUS_SOUND = "KEY_Status_Sound";  // bool, default true
inline constexpr bool KEY_STATUS_SOUND_DEFAULT = true;
inline constexpr const char* KEY_STATUS_MUSIC = "KEY_Status_Music";  // bool, default true
inline constexpr bool KEY_STATUS_MUSIC_DEFAULT = true;

// PrefsX
inline constexpr const char* MUSIC_ON_PREF = "MusicOnPref";
inline constexpr bool MUSIC_ON_PREF_DEFAULT = true;
inline constexpr const char* SFX_ON_PREF = "SfxOnPref";
inline constexpr bool SFX_ON_PREF_DEFAULT = true;
inline constexpr const char* SHADOW_PREFERENCE = "ShadowPreference";
inline constexpr bool SHADOW_PREFERENCE_DEFAULT = false;
inline constexpr const char* SHOULD_SEND_IDLE_LOCAL_NOTIFICATION = "ShouldSendIdleLocalNotification";
inline constexpr bool SHOULD_SEND_IDLE_LOCAL_NOTIFICATION_DEFAULT = false;

// Direct
inline constexpr const char* JOYSTICK_SENSITIVITY = "JoystickSensitivity";  // float
inline constexpr float JOYSTICK_SENSITIVITY_DEFAULT = 0.8f;
inline constexpr const char* QUIT_TIME_STAMP = "QuitTimeStamp";  // time stamp; missing: no idle income
inline constexpr const char* PLAY_TIME_IN_SECONDS = "PlayTimeInSeconds";  // float, written only
inline constexpr float PLAY_TIME_IN_SECONDS_DEFAULT = 0.0f;
inline constexpr const char* LATEST_VERSION_PLAYED = "LatestVersionPlayed";  // float, written only
inline constexpr float LATEST_VERSION_PLAYED_VALUE = 1.1f;                   // what is always written
inline constexpr const char* ACHIEVED_LEVEL = "AchievedLevel";               // int
inline constexpr int ACHIEVED_LEVEL_DEFAULT = 1;
inline constexpr const char* PLAYER_PRESTIGE_COUNT = "PlayerPrestigeCount";  // int
inline constexpr int PLAYER_PRESTIGE_COUNT_DEFAULT = 0;
inline constexpr const char* MAIN_VEHICLE_PREFS = "MainVehiclePrefs";  // int (vehicle ID value)
inline constexpr int MAIN_VEHICLE_PREFS_DEFAULT = 0;
inline constexpr const char* HAS_COMPLETED_TUTORIAL = "HasCompletedTutorial";  // bool as int 1, written only
inline constexpr const char* NUMBER_OF_MISSION_COMPLETED = "NumberOfMissionCompleted";  // int
inline constexpr int NUMBER_OF_MISSION_COMPLETED_DEFAULT = 0;
inline constexpr const char* MISSION_PREFIX = "Mission";  // + slot: int, missing = choose a new mission
inline constexpr const char* START_COUNTDOWN_TIME_PREFIX = "StartCountdownTime";  // + slot: time stamp

// Slot numbers in plain decimal, no leading zeros: slot 0 gives "Mission0".
inline std::string MissionKey(int slot) {
    return MISSION_PREFIX + std::to_string(slot);
}
inline std::string StartCountdownTimeKey(int slot) {
    return START_COUNTDOWN_TIME_PREFIX + std::to_string(slot);
}

enum class Path { Direct, PrefsX, UtilGame };
enum class Type { Int, Float, Bool, TimeStamp };

// Every key's valid range and the default a value outside it is replaced by
// (SaveValueCheck). Bools are ints 0 or 1; slot values and time stamps have no default
// (they are removed and read as missing) and must not lie later than the trusted clock's now by more than
// kStampFutureMargin (they are brought back to now).
struct KeyInfo {
    const char* key;  // slot keys carry their prefix only
    Type type;
    Path path;
    bool isRead;  // false: written for the record, never read back
    double lo = 0.0;
    double hi = 0.0;
    double def = 0.0;
    bool slotted = false;  // the prefix of "<prefix><slot>" keys
};

inline constexpr double kIntMax = std::numeric_limits<int32_t>::max();
inline constexpr int64_t kStampFutureMargin = 86400LL * 10'000'000;  // a day of file-time ticks
// Far above any level or prestige play reaches, low enough that the level arithmetic and the
// strength multiplier stay in range.
inline constexpr double kHighestLevel = 1'000'000;
inline constexpr double kMostPrestiges = 1'000'000;

// The table in one place, for checks that walk every key.
inline constexpr KeyInfo kTable[] = {
    {KEY_COIN, Type::Int, Path::UtilGame, true, 0, kIntMax, KEY_COIN_DEFAULT},
    {KEY_GEM, Type::Int, Path::UtilGame, true, 0, kIntMax, KEY_GEM_DEFAULT},
    {KEY_STATUS_SOUND, Type::Bool, Path::UtilGame, true, 0, 1, KEY_STATUS_SOUND_DEFAULT},
    {KEY_STATUS_MUSIC, Type::Bool, Path::UtilGame, true, 0, 1, KEY_STATUS_MUSIC_DEFAULT},
    {MUSIC_ON_PREF, Type::Bool, Path::PrefsX, true, 0, 1, MUSIC_ON_PREF_DEFAULT},
    {SFX_ON_PREF, Type::Bool, Path::PrefsX, true, 0, 1, SFX_ON_PREF_DEFAULT},
    {SHADOW_PREFERENCE, Type::Bool, Path::PrefsX, true, 0, 1, SHADOW_PREFERENCE_DEFAULT},
    {JOYSTICK_SENSITIVITY, Type::Float, Path::Direct, true, 0.001, 100, JOYSTICK_SENSITIVITY_DEFAULT},
    {QUIT_TIME_STAMP, Type::TimeStamp, Path::Direct, true},
    {SHOULD_SEND_IDLE_LOCAL_NOTIFICATION, Type::Bool, Path::PrefsX, true, 0, 1,
     SHOULD_SEND_IDLE_LOCAL_NOTIFICATION_DEFAULT},
    {PLAY_TIME_IN_SECONDS, Type::Float, Path::Direct, false, 0, 1e12, PLAY_TIME_IN_SECONDS_DEFAULT},
    {LATEST_VERSION_PLAYED, Type::Float, Path::Direct, false, 0, 1e6, LATEST_VERSION_PLAYED_VALUE},
    {ACHIEVED_LEVEL, Type::Int, Path::Direct, true, 1, kHighestLevel, ACHIEVED_LEVEL_DEFAULT},
    {PLAYER_PRESTIGE_COUNT, Type::Int, Path::Direct, true, 0, kMostPrestiges, PLAYER_PRESTIGE_COUNT_DEFAULT},
    {MAIN_VEHICLE_PREFS, Type::Int, Path::Direct, true, 0, 9, MAIN_VEHICLE_PREFS_DEFAULT},
    {HAS_COMPLETED_TUTORIAL, Type::Bool, Path::Direct, false, 0, 1, 1},
    {NUMBER_OF_MISSION_COMPLETED, Type::Int, Path::Direct, true, 0, kIntMax, NUMBER_OF_MISSION_COMPLETED_DEFAULT},
    // A template index; whether the template can still be used is the mission manager's check.
    {MISSION_PREFIX, Type::Int, Path::Direct, true, 0, 100000, 0, true},
    {START_COUNTDOWN_TIME_PREFIX, Type::TimeStamp, Path::Direct, true, 0, 0, 0, true},
};

}  // namespace SaveKeys

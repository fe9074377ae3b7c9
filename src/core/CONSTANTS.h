/*
 * Gathers compile-time integers, fractions and strings as static members, so the class needs no
 * object and no source file of its own. Static constexpr members are implicitly inline, which lets
 * many files include the header without clashing definitions. The numbers are used by value, while
 * the strings act as identifiers: preference keys name stored values and event names are matched
 * by their text. Several names share one value, so changing one of them splits a pair that now
 * means the same thing.
 */
#pragma once
// The game's named numbers and strings: engine layers, tuning values, preference keys and
// event names. Values are fixed; saves and event subscriptions depend on the strings.
class CONSTANTS {
public:
    // --- layers the game assigns to its objects ---
    static constexpr int LAYER_IGNORE_RAYCAST = 5;
    // The same layer as LAYER_IGNORE_RAYCAST: an object given either one is on layer 5, and code
    // testing the number cannot tell the two apart.
    static constexpr int UILAYER = 5;
    static constexpr int LAYER_GROUND = 8;
    static constexpr int LAYER_ENEMY = 9;
    static constexpr int LAYER_PLAYER = 10;
    // Equal to LAYER_PLAYER, so a test for layer 10 accepts objects assigned under either name.
    // Change both together if they are to stay one layer.
    static constexpr int CARLAYER = 10;
    static constexpr int LAYER_MAGNET_RADAR = 11;
    static constexpr int LAYER_ENEMY_TRIGGER_DISABLER = 12;
    static constexpr int LAYER_MENU_OBJECT = 13;
    // Shares layer 13 with LAYER_MENU_OBJECT.
    static constexpr int CHARACTERPAGELAYER = 13;
    static constexpr int LAYER_COIN = 14;
    static constexpr int LAYER_ENEMY_DETECTOR = 15;
    // Shares layer 15 with LAYER_ENEMY_DETECTOR, so whatever is set up for that layer number
    // applies to objects of both names.
    static constexpr int UNLOCKINGPAGE = 15;
    static constexpr int LAYER_ENEMY_BULLET = 17;
    static constexpr int LAYER_ENEMY_COLLIDER_ENABLER = 18;
    static constexpr int LAYER_POWER_UP = 19;
    static constexpr int LAYER_BULLETS = 20;
    static constexpr int LAYER_SCREENSHOTS = 23;
    static constexpr int LAYER_SHIELD_BULLETS = 24;
    static constexpr int LAYER_ENEMY_BOSS = 25;
    static constexpr int LAYER_ENEMY_BULLET_DISABLER = 26;
    static constexpr int LAYER_BULLETS_SIDEKICK = 27;

    // --- rendering ---
    static constexpr int FRAMERATE = 60;
    static constexpr int FASTEST_QUALITY = 0;
    static constexpr int GOOD_QUALITY = 3;
    static constexpr int FANTASTIC_QUALITY = 5;

    // --- economy and tuning ---
    static constexpr int BOLT_COST_TO_CONTINUE = 10;
    // This and COINS_EARN_FROM_ADS are both 30 but are separate constants; changing one leaves the
    // other as it is.
    static constexpr int CONTINUE_COINS_STARTING = 30;
    static constexpr int COINS_EARN_FROM_ADS = 30;
    static constexpr int CHESTCOST = 200;
    static constexpr int BUYCOIN1 = 250;
    static constexpr int BUYCOIN2 = 500;
    static constexpr int BUYCOIN3 = 1000;
    static constexpr int BUYCOIN4 = 2500;
    static constexpr int BUYCOIN5 = 5000;
    // The first two coin tiers are ten times the bolt tiers of the same number (1000 and 100, 4800
    // and 480), but the third is not (12000 and 900), so one list cannot be worked out from the
    // other.
    static constexpr int EXTRA_COIN_TIER_1 = 1000;
    static constexpr int EXTRA_COIN_TIER_2 = 4800;
    static constexpr int EXTRA_COIN_TIER_3 = 12000;
    static constexpr int EXTRA_BOLT_TIER_1 = 100;
    static constexpr int EXTRA_BOLT_TIER_2 = 480;
    static constexpr int EXTRA_BOLT_TIER_3 = 900;
    static constexpr int EXTRA_BOLT_TIER_4 = 2000;
    static constexpr int NUMBER_OF_SESSION_BEFORE_FORCING_ADS = 3;
    static constexpr float PLAYER_PREFS_DEFAULT_JOYSTICK_SENSITIVITY = 0.8f;
    // A charge bar filled beyond this fraction releases the secondary attack: it is "full".
    static constexpr float CHARGE_RELEASE_FRACTION = 0.9f;
    static constexpr int PLAYER_Z_OFFSET_FOR_DISTANCE = 18;
    // The list starts at level 2. These are the amounts for single levels, and the BENCHMARK
    // values below are their running totals.
    static constexpr int LEVEL2_XP = 100;
    static constexpr int LEVEL3_XP = 200;
    static constexpr int LEVEL4_XP = 325;
    static constexpr int LEVEL5_XP = 500;
    static constexpr int LEVEL6_XP = 650;
    static constexpr int LEVEL7_XP = 800;
    // Each benchmark is the one before it plus the matching LEVEL value: 100, then 100 + 200 =
    // 300, 300 + 325 = 625, 625 + 500 = 1125, 1125 + 650 = 1775 and 1775 + 800 = 2575. Nothing
    // computes them, so a change to LEVEL4_XP, say, must be carried by hand into the benchmarks
    // for levels 4 to 7.
    static constexpr int BENCHMARK_LEVEL2_XP = 100;
    static constexpr int BENCHMARK_LEVEL3_XP = 300;
    static constexpr int BENCHMARK_LEVEL4_XP = 625;
    static constexpr int BENCHMARK_LEVEL5_XP = 1125;
    static constexpr int BENCHMARK_LEVEL6_XP = 1775;
    static constexpr int BENCHMARK_LEVEL7_XP = 2575;
    static constexpr int HERO_TROPHY_BRONZE = 250;
    static constexpr int HERO_TROPHY_SILVER = 500;
    static constexpr int HERO_TROPHY_GOLD = 1000;
    // Each grade doubles the one before: 250, 500, 1000, 2000. The values must keep rising for the
    // grades to stay in order.
    static constexpr int CROWN_SCORE_WOOD = 250;
    static constexpr int CROWN_SCORE_BRONZE = 500;
    static constexpr int CROWN_SCORE_SILVER = 1000;
    static constexpr int CROWN_SCORE_GOLD = 2000;
    // Goes up by one per grade, from 3 with none to 7 for gold, with the same four grade names as
    // CROWN_SCORE above.
    static constexpr int MULT_SCORE_NONE = 3;
    static constexpr int MULT_SCORE_WOOD = 4;
    static constexpr int MULT_SCORE_BRONZE = 5;
    static constexpr int MULT_SCORE_SILVER = 6;
    static constexpr int MULT_SCORE_GOLD = 7;
    // Equal to the silver and gold values of HERO_TROPHY, but written out separately, so the two
    // sets can be tuned apart.
    static constexpr int CAR_SCORE_SILVER = 500;
    static constexpr int CAR_SCORE_GOLD = 1000;
    static constexpr float ADDED_PROBABILITY_FACTOR_FOR_LOCKED_ANIMALS = 0.2f;
    static constexpr float ADDED_PROBABILITY_FACTOR_FOR_LOCKED_PLANTS = 0.2f;
    static constexpr float WEATHER_RAIN_PROBABILITY = 0.2f;
    static constexpr int ENEMY_FARMER_PILOT_XP_REQUIREMENT = 5;
    static constexpr int ENEMY_AGENT_PILOT_XP_REQUIREMENT = 5;
    static constexpr int ENEMY_BOMBANI_PILOT_XP_REQUIREMENT = 3;

    // --- preference keys the game reads or writes ---
    static constexpr const char* NUMBER_OF_PLAYER_PRESTIGE = "PlayerPrestigeCount";
    static constexpr const char* QUIT_TIME_STAMP_FOR_IDLE_INCOME = "QuitTimeStamp";
    static constexpr const char* ACHIEVED_LEVEL = "AchievedLevel";
    static constexpr const char* SHADOW_PREFERENCE = "ShadowPreference";
    static constexpr const char* LATEST_VERSION_PLAYED = "LatestVersionPlayed";
    static constexpr const char* PLAY_TIME_IN_SECONDS = "PlayTimeInSeconds";
    static constexpr const char* HAS_COMPLETED_TUTORIAL = "HasCompletedTutorial";
    static constexpr const char* SHOULD_SEND_IDLE_LOCAL_NOTIFICATION = "ShouldSendIdleLocalNotification";
    static constexpr const char* JOYSTICK_SENSITIVITY = "JoystickSensitivity";
    static constexpr const char* MAIN_VEHICLE_PREFS = "MainVehiclePrefs";
    // SoundManager reads this key and SFX_ON_PREF with true as the default. Renaming the string
    // would leave a saved "off" behind under the old key, and the sound would come back on.
    static constexpr const char* MUSIC_ON_PREF = "MusicOnPref";
    static constexpr const char* SFX_ON_PREF = "SfxOnPref";
    static constexpr const char* NUMBER_OF_MISSION_COMPLETED = "NumberOfMissionCompleted";
    static constexpr const char* MISSION = "Mission";
    static constexpr const char* START_COUNTDOWN_TIME = "StartCountdownTime";

    // --- events without argument ---
    static constexpr const char* EVENT_COINS_CHANGES = "EventCoinChanges";
    // The player steered for the first time in this scene (the drag hint listens).
    static constexpr const char* EVENT_PLAYER_STEERED = "PlayerSteered";
    // The same text as EVENT_COINS_CHANGES. EventId numbers events by their text, so both names
    // resolve to one event, and a listener on either hears triggers raised through the other.
    static constexpr const char* EVENT_COINS_CHANGES_FROM_SHOP_PAGE = "EventCoinChanges";
    static constexpr const char* EVENT_BOLT_CHANGES = "EventBoltChanges";
    static constexpr const char* M_WAVE_CLEARED = "WaveCleared";
    static constexpr const char* M_SHOOT_TOTAL = "ShootTotal";
    static constexpr const char* M_SHOOT_BOSS = "ShootBoss";
    static constexpr const char* M_SHOOT_MINI_BOSS = "ShootMiniBoss";
    // The text is not always the constant's name, here "EnemyBomb" and for M_TIMER_END "HpTimed".
    // Code or data that spells out an event must use the text.
    static constexpr const char* M_SHOOT_ENEMY_BOMB_TOTAL = "EnemyBomb";
    static constexpr const char* M_CONTINUE_TOTAL = "ContinueTotal";
    static constexpr const char* M_COLLECT_BOLTS = "CollectBolts";
    static constexpr const char* M_COLLECT_COIN_MAGNET_POWER_UP = "CollectCoinMagnetPowerUp";
    static constexpr const char* M_TIMER_END = "HpTimed";
    static constexpr const char* EVENT_BOSS_SLIME_DESTROYED = "EventBossSlimeDestroyed";
    static constexpr const char* EVENT_RELEASE_FINGER_TO_RELEASE_SPC = "ReleaseFingerToReleaseSPC";
    static constexpr const char* EVENT_SETTING_LISTEN_TO_ANDROID_BACK_BUTTON =
        "EventSettingListenToAndroidBackButton";
    static constexpr const char* EVENT_RESULT_LISTEN_TO_ANDROID_BACK_BUTTON =
        "EventResultListenToAndroidBackButton";
    static constexpr const char* EVENT_NEW_AREA_UNLOCKED = "EventNewAreaUnlocked";
    // Declared for completeness; nothing triggers or listens to these.
    static constexpr const char* EVENT_BOLT_CHANGES_NO_SCALING = "EventBoltChangesNoScaling";
    static constexpr const char* EVENT_ADS_AVAILABLE = "EventAdsAvailable";
    static constexpr const char* EVENT_NEW_ANIMAL_UNLOCKED = "EventNewAnimalUnlocked";
    static constexpr const char* EVENT_GAME_OVER_ANIMAL_ENABLE_GRAVITY = "EventGameOverAnimalEnableGravity";
    static constexpr const char* EVENT_INCREASE_PLAYER_SPEED = "EventIncreasePlayerSpeed";

    // --- events with a PowerUpType argument ---
    static constexpr const char* M_COLLECT_POWER_UP = "CollectPowerUp";

    // --- other strings ---
    static constexpr const char* GAMEOVER = "GAMEOVER";
    // These are pointers to characters, so compare them by content, for example through
    // std::string_view; == between two const char* compares addresses.
    static constexpr const char* CONTINUE = "CONTINUE";
};

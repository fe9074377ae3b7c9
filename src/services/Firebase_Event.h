#pragma once
// The analytics facade. No analytics provider is connected in this version: an event is one
// log line, "FIRE BASE: " and its name with spaces turned into underscores, upper-cased.
// Nothing leaves the device.
#include <string>

class Firebase_Event {
public:
    static void Log_Event_With_String(const std::string& eventName);
    static void Log_Event_Play_Total(int level);
    static void Log_Event_Win_Total(int level);
    static void Log_Event_Continue_By_ADS();
    static void Log_Event_Continue_By_Gem();
    static void Log_Event_Ads_To_Double_Idle_Income();
    static void Log_Event_Ads_To_Skip_Countdown_Mission();
    static void Log_Event_ADS_To_Double_Coin();
    static void Log_Event_ADS_To_Triple_Coin();

    // "FIRE BASE: " + the name with ' ' → '_', upper-cased.
    static std::string LogLine(const std::string& eventName);
    // 7 → "007", 27 → "027", 1234 → "1234".
    static std::string ThreeDigits(int number);
};

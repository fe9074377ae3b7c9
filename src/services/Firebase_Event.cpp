/*
 * Turns game milestones into single debug log lines. The event methods build a name, adding a
 * zero-padded level where one applies, and pass it to Log_Event_With_String, which formats it
 * through LogLine.
 */
#include "services/Firebase_Event.h"

#include <cctype>
#include <cstdio>

#include "core/GameManager.h"
#include "platform/Log.h"

std::string Firebase_Event::LogLine(const std::string& eventName) {
    std::string line = "FIRE BASE: ";
    // std::toupper is undefined for negative values other than EOF, hence the unsigned char cast;
    // "Continue_ADS_007" becomes "CONTINUE_ADS_007".
    for (char c : eventName)
        line += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return line;
}

std::string Firebase_Event::ThreeDigits(int number) {
    char buf[16];
    // The width is a minimum, so longer numbers are not cut.
    std::snprintf(buf, sizeof buf, "%03d", number);
    return buf;
}

void Firebase_Event::Log_Event_With_String(const std::string& eventName) {
    Debug::Log(LogLine(eventName));
}

void Firebase_Event::Log_Event_Play_Total(int level) {
    // The argument is raised by one, so 0 logs LEVEL_PLAY_001; the continue and coin events use
    // CurrentLevel() unchanged.
    Log_Event_With_String("LEVEL_PLAY_" + ThreeDigits(level + 1));
}
void Firebase_Event::Log_Event_Win_Total(int level) {
    Log_Event_With_String("LEVEL_WIN_" + ThreeDigits(level + 1));
}
void Firebase_Event::Log_Event_Continue_By_ADS() {
    Log_Event_With_String("Continue_ADS_" + ThreeDigits(GameManager::CurrentLevel()));
}
void Firebase_Event::Log_Event_Continue_By_Gem() {
    Log_Event_With_String("Continue_Gem_" + ThreeDigits(GameManager::CurrentLevel()));
}
void Firebase_Event::Log_Event_Ads_To_Double_Idle_Income() {
    Log_Event_With_String("Ads_To_Double_Idle_Income");
}
void Firebase_Event::Log_Event_Ads_To_Skip_Countdown_Mission() {
    Log_Event_With_String("Ads_To_Skip_Countdown_Mission");
}
void Firebase_Event::Log_Event_ADS_To_Double_Coin() {
    Log_Event_With_String("ADS_To_Double_Coin_" + ThreeDigits(GameManager::CurrentLevel()));
}
void Firebase_Event::Log_Event_ADS_To_Triple_Coin() {
    Log_Event_With_String("ADS_To_Triple_Coin_" + ThreeDigits(GameManager::CurrentLevel()));
}

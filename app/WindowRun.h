#pragma once
// The window mode: the desktop window, GL renderer, UI painter and sound output around the
// engine's frame loop. The mouse is the finger; keys and window focus reach the game as a
// phone's back key, pause key and application pause.
#include <string>

#include "app/Options.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// --size, --screenshot, --at, --overlay, --uncapped, --press-at; they refuse --headless.
void AddWindowOptions(CLI::App& cli, Options& options, CLI::Option* headlessFlag);

// "540x960" → 540, 960. False for anything else, or a size outside 90×160 … 8192×8192.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// One --press-at value: "4.5" taps the centre at 4.5 s; "9@0.9,0.05" taps near the top-right
// corner at 9 s; "7@back" presses the back key (Escape, a phone's back) at 7 s. False for
// anything else (times 0 … 3600 s, fractions 0 … 1).
struct ScriptedTap {
    double seconds = 0.0;
    double x = 0.5, y = 0.5;  // fractions of the screen, from the top-left
    bool back = false;        // the back key instead of a tap
};
bool ParseScriptedTap(const std::string& text, ScriptedTap& tap);

// Runs the game in a window until it is closed (or --frames/--seconds/--screenshot end it);
// returns the exit status. Without a display it says so and returns 1.
int RunWindow(const Options& options);

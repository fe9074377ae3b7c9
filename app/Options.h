#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Log.h"

// What the command line asked for.
struct Options {
    bool headless = false;
    int64_t frames = -1;
    double seconds = -1.0;
    uint64_t seed = 1;
    std::string saveDir;
    std::string logLevel = "info";
    // Window mode.
    std::string windowSize;     // "WxH"; empty = fits the screen
    std::string screenshot;     // PNG to save, then exit
    double screenshotAt = 0.0;  // simulated seconds at which the shot is taken
    bool overlay = false;       // start with the F3 frame-time overlay shown
    bool uncapped = false;      // no vsync, no frame cap (speed measurements)
    // Scripted taps: "SECONDS" (the screen's centre) or "SECONDS@X,Y" (X, Y fractions of the
    // screen from its top-left corner), at these game seconds.
    std::vector<std::string> pressAt;
    bool summary = false;
    // Headless: the autoplay bot plays (starts runs, steers, takes or declines continues).
    bool autoplay = false;
    // Straight to a boss fight: the run is played at level N and its first wave is the
    // level's boss (0 = off). For looking at bosses and measuring their fights.
    int boss = 0;
    // Every level plays only these waves (content/waves/waves.json names), in order.
    std::vector<std::string> waves;
    // Headless: mix the run's sound with full synthesis and write it to this WAV file.
    std::string renderAudio;
};

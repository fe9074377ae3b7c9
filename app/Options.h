#pragma once
#include <cstdint>
#include <string>

#include "platform/Log.h"

// What the command line asked for.
struct Options {
    bool headless = false;
    int64_t frames = -1;
    double seconds = -1.0;
    uint64_t seed = 1;
    std::string saveDir;
    std::string logLevel = "info";
    bool summary = false;
};

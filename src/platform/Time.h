#pragma once
// Frame and fixed-step time. Frame time is capped at maximumDeltaTime (1/3 s) so a long
// stall does not become one giant step. A time scale of 0 stops scaled time, and with it
// fixed steps, scaled delayed calls, routines and tweens; unscaled time goes on.
#include <cstdint>

struct TimeState {
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // unscaled seconds since start
    double realtime = 0.0;      // real seconds since start, uncapped
    double fixedTime = 0.0;     // scaled time of the last fixed step
    float deltaTime = 0.0f;     // scaled frame time
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;  // -1: the platform's default (display refresh)
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
};

// Static access to the running engine's time, as game code expects.
class Time {
public:
    // During a fixed step these read the fixed step's values.
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values read as 0
    static float fixedDeltaTime();
    static float fixedTime();
    static uint64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static float maximumDeltaTime();
};

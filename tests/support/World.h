#pragma once
// A whole game world for tests: a fresh engine with no window or sound device, its own
// temporary save folder, a fixed wall clock, and the real scene (or none). Steps the frame
// loop at 60 frames a second and feeds input through the same queue as a device.
//
//   World w;              // scene built, first frame not yet run
//   w.Step(4.0f);         // splash over: MenuState
//   w.PressBack();        // in the menu: the application quits
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Math.h"

class GameManager;

class World {
public:
    struct Options {
        uint64_t seed = 1;
        bool buildScene = true;
        // Wall time of the fixed clock, as Unix seconds (2026-01-01 00:00 UTC by default).
        int64_t clockUnixSeconds = 1767225600;
    };

    World();
    explicit World(Options options);
    // On an existing save folder, which is left in place afterwards.
    World(Options options, std::string existingSaveDir);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() { return *engine_; }
    const std::string& saveDir() const { return saveDir_; }
    // The game controller of the current scene load (the test fails when there is none).
    GameManager& gm();

    // Runs frames of 1/60 s until `seconds` of real time have passed.
    void Step(float seconds);
    void Frames(int frames);
    // Pixels, origin bottom-left. A tap is down and up one frame apart.
    void Tap(Vec2 position);
    void Drag(Vec2 from, Vec2 to, float seconds = 0.25f);
    // Escape pressed and released; the release is seen in the second frame.
    void PressBack();

    // Moves the fixed wall clock (time away from the game).
    void AdvanceClock(int64_t seconds);
    // Quits and starts the application again on the same save folder and clock; with
    // `secondsAway`, that much wall time passes between the quit and the new start.
    void Relaunch(int64_t secondsAway = 0);

    static constexpr float kFrame = 1.0f / 60.0f;

private:
    void Launch();

    Options options_;
    std::string saveDir_;
    bool ownsSaveDir_ = true;
    int64_t clockTicks_ = 0;
    std::unique_ptr<Engine> engine_;
};

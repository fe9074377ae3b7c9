#pragma once
// What the play benchmarks share: the game on the shipped scene with its saves in a fresh
// folder, and the count of heap allocations over their counted frames. With `--trace` on
// the command line (PlayBench::Main takes it) the counted frames' allocations are also
// traced: only the frames themselves, not the benchmark's own work between them.
//
//     PlayBench::Game game("treadfire-my-bench", 7);
//     game.StartRun();
//     PlayBench::FrameAllocations counted;
//     for (auto _ : state) counted.Frame(game.engine(), 1.0f / 60);
//     counted.Report(state, "my fight");
//
//     int main(int argc, char** argv) { return PlayBench::Main(argc, argv); }
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/Engine.h"

namespace PlayBench {

// The game on the shipped scene (the save store and scene builder set), its saves in a
// folder under the temp dir made empty now and removed when the game goes.
class Game {
public:
    Game(const char* saveFolder, uint64_t seed);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() { return *engine_; }
    // Loads the scene, lets the menu settle for 4 s and starts a run.
    void StartRun();

private:
    EngineConfig cfg_;
    std::unique_ptr<Engine> engine_;
};

// The vehicle kept invincible, so that counted frames stay in play (a death would bring
// the continue screen, and a restart loads the scene, which allocates by design).
void KeepInPlay();

// Heap allocations of the counted frames.
class FrameAllocations {
public:
    // Runs one frame and counts (with --trace, records) what it allocated; returns that.
    uint64_t Frame(Engine& engine, float dt);

    // Sets allocsPerFrame, framesWithAllocs, maxAllocsInAFrame and bytesPerFrame, and with
    // --trace prints the stacks under `title`.
    void Report(benchmark::State& state, const char* title) const;

    uint64_t frames = 0, allocations = 0, bytes = 0, framesWithAllocs = 0, maxInAFrame = 0;
};

// A benchmark program's main: takes --trace out of the arguments, then runs the benchmarks.
int Main(int argc, char** argv);

}  // namespace PlayBench

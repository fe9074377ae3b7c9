// Heap allocations per frame in steady play: the shipped scene after two minutes of waves
// (pools filled, every kind of the early levels met), then 3,600 frames (a minute) counted
// with the counting allocator. Target: 0 allocations per frame, with the autoplay bot
// steering and without it.
//
// The vehicle is kept invincible so the minute stays in play: a death would bring the
// continue screen and a restart (a scene load, which allocates by design).
// `frame_bench --trace` also prints the call stacks that allocated in the counted frames,
// most frequent first, with function names (bench/support/PlayBench.h).
// Counters: allocsPerFrame (the figure), framesWithAllocs, maxAllocsInAFrame, bytesPerFrame.
#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "services/AutoplayBot.h"
#include "support/PlayBench.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCountedFrames = 3600;

void CountSteadyFrames(benchmark::State& state, bool withBot) {
    PlayBench::Game game(withBot ? "treadfire-frame-bench-bot" : "treadfire-frame-bench", 3);
    Engine& engine = game.engine();
    if (withBot) {
        engine.LoadScene();
        engine.Module<AutoplayBot>();
    } else {
        game.StartRun();
    }
    for (int i = 0; i < 120 * 60; ++i) {
        PlayBench::KeepInPlay();
        engine.Frame(kFrame);
    }
    PlayBench::FrameAllocations counted;
    for (auto _ : state) {
        for (int i = 0; i < kCountedFrames; ++i) {
            PlayBench::KeepInPlay();
            counted.Frame(engine, kFrame);
        }
    }
    counted.Report(state, withBot ? "steady play, bot steering" : "steady play");
    state.counters["inPlay"] = GameManager::CurrentState() == GameState::PlayState ? 1 : 0;
}

void BM_SteadyPlayAllocations(benchmark::State& state) {
    CountSteadyFrames(state, false);
}
BENCHMARK(BM_SteadyPlayAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SteadyPlayAllocationsWithBot(benchmark::State& state) {
    CountSteadyFrames(state, true);
}
BENCHMARK(BM_SteadyPlayAllocationsWithBot)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return PlayBench::Main(argc, argv);
}

// Heap allocations per frame in steady play: the shipped scene after two minutes of waves
// (pools filled, every kind of the early levels met), then 3,600 frames (a minute) counted
// with the counting allocator. Target: 0 allocations per frame, with the autoplay bot
// steering and without it.
//
// The vehicle is kept invincible so the minute stays in play: a death would bring the
// continue screen and a restart (a scene load, which allocates by design).
// `frame_bench --trace` also prints the call stacks that allocated in the counted frames,
// most frequent first, with function names (bench/support/AllocTrace.h).
// Counters: allocsPerFrame (the figure), framesWithAllocs, maxAllocsInAFrame, bytesPerFrame.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/StoreModule.h"
#include "player/PlayerController.h"
#include "scene/GameScene.h"
#include "services/AutoplayBot.h"
#include "support/AllocCounter.h"
#include "support/AllocTrace.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCountedFrames = 3600;

void KeepInPlay() {
    if (PlayerController* p = GameManager::Player()) p->isInvincible = true;
}

void CountSteadyFrames(benchmark::State& state, bool withBot) {
    EngineConfig cfg;
    cfg.seed = 3;
    cfg.saveDir = (std::filesystem::temp_directory_path() /
                   (withBot ? "treadfire-frame-bench-bot" : "treadfire-frame-bench"))
                      .string();
    std::filesystem::remove_all(cfg.saveDir);
    Engine engine(cfg);
    engine.Module<StoreModule>();
    engine.SetSceneBuilder(BuildGameScene);
    engine.LoadScene();
    if (withBot) {
        engine.Module<AutoplayBot>();
    } else {
        engine.RunSeconds(4.0f);
        GameManager::StartGame();
    }
    for (int i = 0; i < 120 * 60; ++i) {
        KeepInPlay();
        engine.Frame(kFrame);
    }
    uint64_t allocs = 0, bytes = 0, framesWithAllocs = 0, maxInFrame = 0;
    AllocTrace::Start();
    for (auto _ : state) {
        for (int i = 0; i < kCountedFrames; ++i) {
            KeepInPlay();
            AllocCounter::Scope scope;
            engine.Frame(kFrame);
            const uint64_t n = scope.Allocations();
            allocs += n;
            bytes += scope.AllocatedBytes();
            framesWithAllocs += n > 0;
            maxInFrame = std::max(maxInFrame, n);
        }
    }
    AllocTrace::StopAndPrint(withBot ? "steady play, bot steering" : "steady play");
    const double frames = static_cast<double>(kCountedFrames) * static_cast<double>(state.iterations());
    state.counters["allocsPerFrame"] = static_cast<double>(allocs) / frames;
    state.counters["bytesPerFrame"] = static_cast<double>(bytes) / frames;
    state.counters["framesWithAllocs"] = static_cast<double>(framesWithAllocs);
    state.counters["maxAllocsInAFrame"] = static_cast<double>(maxInFrame);
    state.counters["inPlay"] = GameManager::CurrentState() == GameState::PlayState ? 1 : 0;
    std::filesystem::remove_all(cfg.saveDir);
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
    AllocTrace::TakeFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Heap allocations per frame in steady play: the shipped scene after two minutes of waves
// (pools filled, every kind of the early levels met), then 3,600 frames (a minute) counted
// with the counting allocator. Target: 0 allocations per frame, with the autoplay bot
// steering and without it.
//
// The vehicle is kept invincible so the minute stays in play: a death would bring the
// continue screen and a restart (a scene load, which allocates by design).
// `frame_bench --trace` also prints the call stacks that allocated in the counted frames,
// most frequent first (as offsets into the program: feed them to addr2line -Cfpie frame_bench).
// Counters: allocsPerFrame (the figure), framesWithAllocs, maxAllocsInAFrame, bytesPerFrame.
#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/StoreModule.h"
#include "player/PlayerController.h"
#include "scene/GameScene.h"
#include "services/AutoplayBot.h"
#include "support/AllocCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCountedFrames = 3600;

bool tracing = false;
std::map<std::vector<void*>, int>* stacks = nullptr;

void TraceAllocation(std::size_t) {
    void* frames[14];
    const int n = backtrace(frames, 14);
    // Skip the tracer, Allocate and operator new.
    const int skip = n > 3 ? 3 : 0;
    ++(*stacks)[std::vector<void*>(frames + skip, frames + n)];
}

void PrintStacks() {
    std::vector<std::pair<int, const std::vector<void*>*>> order;
    for (const auto& [stack, count] : *stacks) order.emplace_back(count, &stack);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < order.size() && i < 40; ++i) {
        const std::vector<void*>& stack = *order[i].second;
        std::printf("%d allocations at", order[i].first);
        char** names = backtrace_symbols(stack.data(), static_cast<int>(stack.size()));
        for (size_t k = 0; k < stack.size(); ++k) std::printf(" %s", names ? names[k] : "?");
        std::free(names);
        std::printf("\n");
    }
    stacks->clear();
}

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
    if (tracing) AllocCounter::SetTracer(TraceAllocation);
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
    AllocCounter::SetTracer(nullptr);
    if (tracing) PrintStacks();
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
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) {
            tracing = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    stacks = new std::map<std::vector<void*>, int>;
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

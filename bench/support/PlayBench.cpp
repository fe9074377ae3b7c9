// The play benchmarks' shared set-up and allocation count (see PlayBench.h).
#include "support/PlayBench.h"

#include <algorithm>
#include <filesystem>

#include "core/GameManager.h"
#include "platform/store/StoreModule.h"
#include "player/PlayerController.h"
#include "scene/GameScene.h"
#include "support/AllocCounter.h"
#include "support/AllocTrace.h"

namespace PlayBench {

// Runs the game on a throwaway save folder and measures what single frames allocate on the heap.
// StartRun must bring a new Game into play before frames are counted. Each Frame call then adds to
// running totals, which Report turns into benchmark counters.
Game::Game(const char* saveFolder, uint64_t seed) {
    cfg_.seed = seed;
    cfg_.saveDir = (std::filesystem::temp_directory_path() / saveFolder).string();
    std::filesystem::remove_all(cfg_.saveDir);
    engine_ = std::make_unique<Engine>(cfg_);
    engine_->Module<StoreModule>();
    engine_->SetSceneBuilder(BuildGameScene);
}

Game::~Game() {
    // The engine goes first, so it no longer uses the folder when that is removed.
    engine_.reset();
    std::filesystem::remove_all(cfg_.saveDir);
}

void Game::StartRun() {
    engine_->LoadScene();
    engine_->RunSeconds(4.0f);
    GameManager::StartGame();
}

void KeepInPlay() {
    if (PlayerController* p = GameManager::Player()) p->isInvincible = true;
}

uint64_t FrameAllocations::Frame(Engine& engine, float dt) {
    AllocTrace::Start();
    // Opened after Start and read before Pause, so what switching the tracer allocates stays out
    // of the counts.
    AllocCounter::Scope scope;
    engine.Frame(dt);
    const uint64_t n = scope.Allocations();
    const uint64_t b = scope.AllocatedBytes();
    AllocTrace::Pause();
    ++frames;
    allocations += n;
    bytes += b;
    // Frames allocating 0, 3, 0 and 5 times give 8 allocations, 2 frames with allocations, a
    // maximum of 5 and a reported mean of 2.
    framesWithAllocs += n > 0 ? 1 : 0;
    maxInAFrame = std::max(maxInAFrame, n);
    return n;
}

void FrameAllocations::Report(benchmark::State& state, const char* title) const {
    AllocTrace::StopAndPrint(title);
    // With no frames counted the divisor is 1, so the means come out as 0.
    const double n = static_cast<double>(std::max<uint64_t>(frames, 1));
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / n;
    state.counters["bytesPerFrame"] = static_cast<double>(bytes) / n;
    state.counters["framesWithAllocs"] = static_cast<double>(framesWithAllocs);
    state.counters["maxAllocsInAFrame"] = static_cast<double>(maxInAFrame);
}

int Main(int argc, char** argv) {
    AllocTrace::TakeFlag(argc, argv);  // --trace: where the counted frames allocate
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace PlayBench

// The autoplay bot's own cost: heap allocations made inside its look-and-act (target 0 per
// frame) and its time per frame, apart from the game's frame around it.
//
// BM_BotInPlay: the shipped scene with the bot steering, two minutes of waves to warm the
// pools, then a minute counted with the vehicle kept invincible (steady play).
// BM_BotWholeRuns: ten minutes of autoplay as `--headless --autoplay` plays them, deaths,
// continue and result screens, shopping and restarts included (a restart loads the scene,
// which is the game's work, not the bot's, and is not counted here).
// Counters: botAllocsPerFrame (the figure), botFramesWithAllocs, botMsPerFrame.
// `bot_bench --trace` prints the call stacks of the bot's own allocations.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/Engine.h"
#include "services/AutoplayBot.h"
#include "support/AllocCounter.h"
#include "support/AllocTrace.h"
#include "support/PlayBench.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The bot, with a count of what its own frames allocate and how long they take.
class CountedBot : public AutoplayBot {
public:
    using AutoplayBot::AutoplayBot;
    void AfterLateUpdate() override {
        if (counting) AllocTrace::Start();
        AllocCounter::Scope scope;
        const auto start = std::chrono::steady_clock::now();
        AutoplayBot::AfterLateUpdate();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!counting) return;
        AllocTrace::Pause();
        const uint64_t n = scope.Allocations();
        ++frames;
        allocations += n;
        framesWithAllocs += n > 0 ? 1 : 0;
    }
    void Reset() {
        frames = allocations = framesWithAllocs = 0;
        ms = 0.0;
    }
    bool counting = false;
    uint64_t frames = 0, allocations = 0, framesWithAllocs = 0;
    double ms = 0.0;
};

void Report(benchmark::State& state, const CountedBot& bot, const char* title) {
    AllocTrace::StopAndPrint(title);
    const double n = static_cast<double>(bot.frames > 0 ? bot.frames : 1);
    state.counters["botAllocsPerFrame"] = static_cast<double>(bot.allocations) / n;
    state.counters["botFramesWithAllocs"] = static_cast<double>(bot.framesWithAllocs);
    state.counters["botMsPerFrame"] = bot.ms / n;
}

void BM_BotInPlay(benchmark::State& state) {
    PlayBench::Game game("treadfire-bot-bench", 3);
    Engine& engine = game.engine();
    engine.LoadScene();
    CountedBot& bot = engine.Module<CountedBot>();
    for (int i = 0; i < 120 * 60; ++i) {
        PlayBench::KeepInPlay();
        engine.Frame(kFrame);
    }
    bot.Reset();
    bot.counting = true;
    for (auto _ : state)
        for (int i = 0; i < 3600; ++i) {
            PlayBench::KeepInPlay();
            engine.Frame(kFrame);
        }
    Report(state, bot, "the bot in play");
}
BENCHMARK(BM_BotInPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BotWholeRuns(benchmark::State& state) {
    PlayBench::Game game("treadfire-bot-bench-runs", 1);
    Engine& engine = game.engine();
    engine.LoadScene();
    CountedBot& bot = engine.Module<CountedBot>();
    // The first minute meets every screen once (its first looks remember the buttons).
    for (int i = 0; i < 60 * 60; ++i) engine.Frame(kFrame);
    bot.Reset();
    bot.counting = true;
    for (auto _ : state)
        for (int i = 0; i < 600 * 60 && !engine.quitRequested(); ++i) engine.Frame(kFrame);
    Report(state, bot, "the bot over whole runs");
}
BENCHMARK(BM_BotWholeRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return PlayBench::Main(argc, argv);
}

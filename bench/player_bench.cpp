// Player-side costs: a 60 Hz play frame while the autoplay bot plays (main gun firing,
// bullets in flight, enemies taking hits), and the bot's own look-and-decide step on such a
// frame (it walks the scene and scores 57 lanes each frame).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/store/StoreModule.h"
#include "player/GunController.h"
#include "player/PlayerController.h"
#include "player/Vehicle.h"
#include "scene/GameScene.h"
#include "services/AutoplayBot.h"

namespace {

struct Played {
    Engine engine;
    AutoplayBot* bot = nullptr;
    explicit Played(const char* dir) : engine(Config(dir)) {
        engine.Module<StoreModule>();
        engine.SetSceneBuilder(BuildGameScene);
        engine.LoadScene();
        bot = &engine.Module<AutoplayBot>();
        engine.RunSeconds(20.0f);  // past the menu press and into the waves
    }
    static EngineConfig Config(const char* dir) {
        EngineConfig cfg;
        cfg.saveDir = (std::filesystem::temp_directory_path() / dir).string();
        std::filesystem::remove_all(cfg.saveDir);
        cfg.seed = 3;
        return cfg;
    }
};

void BM_PlayFrameWithAutoplay(benchmark::State& state) {
    Played p("treadfire-player-bench-frame");
    for (auto _ : state) p.engine.Frame(1.0f / 60);
    const GunController* gun = GameManager::Player()->vehicleInstance->gunInstance.Get();
    state.counters["mainGunPool"] = static_cast<double>(gun ? gun->bulletPool.size() : 0);
    state.counters["sceneObjects"] = static_cast<double>(p.engine.scene().objectCount());
}
BENCHMARK(BM_PlayFrameWithAutoplay)->Unit(benchmark::kMicrosecond);

void BM_AutoplayBotDecision(benchmark::State& state) {
    Played p("treadfire-player-bench-bot");
    int n = 0;
    for (auto _ : state) {
        if (++n % 4 == 0) {
            // Keep the scene moving and the input queue drained.
            state.PauseTiming();
            p.engine.Frame(1.0f / 60);
            state.ResumeTiming();
        }
        p.bot->AfterLateUpdate();
    }
}
BENCHMARK(BM_AutoplayBotDecision)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Enemy-side costs: loading the whole scene with every pool of the built enemy kinds, their
// health bars, the pickups and the popups made (the figure to hold: at most 30 ms), and one
// play frame with a screen full of enemies drifting, hit and dropping coins.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "enemies/Enemy.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "scene/GameScene.h"

namespace {

struct BenchEngine {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "treadfire-enemies-bench";
    std::unique_ptr<Engine> engine;
    BenchEngine() {
        EngineConfig cfg;
        cfg.saveDir = dir.string();
        engine = std::make_unique<Engine>(cfg);
        engine->SetSceneBuilder(BuildGameScene);
    }
    ~BenchEngine() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

// Each iteration is one scene load: everything of the last one destroyed, the scene built
// afresh and every pool filled. The first load, outside the timing, also reads the content;
// its time is reported as the firstLoadMs counter (only the process's first run reads it).
void BM_LoadSceneWithEnemyPools(benchmark::State& state) {
    BenchEngine b;
    const auto t0 = std::chrono::steady_clock::now();
    b.engine->LoadScene();
    const double firstLoadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    size_t enemies = 0;
    for (auto _ : state) {
        b.engine->LoadScene();
        state.PauseTiming();
        enemies = 0;
        if (GameManager* gm = GameManager::instance.Get())
            for (const auto& pool : gm->masterPoolManagerInstance->enemyTypePool)
                if (pool) enemies += pool->pooledObjectsList.size();
        state.ResumeTiming();
    }
    state.counters["pooledEnemies"] = static_cast<double>(enemies);
    state.counters["firstLoadMs"] = firstLoadMs;
    state.counters["objects"] = static_cast<double>(b.engine->scene().objectCount());
}
BENCHMARK(BM_LoadSceneWithEnemyPools)->Unit(benchmark::kMillisecond);

// A play frame with 40 enemies in the field taking a hit each frame.
void BM_PlayFrameFortyEnemies(benchmark::State& state) {
    BenchEngine b;
    b.engine->LoadScene();
    b.engine->RunSeconds(4.0f);
    GameManager::StartGame();
    MasterPoolManager& master = *GameManager::instance->masterPoolManagerInstance;
    std::vector<Enemy*> field;
    for (int i = 0; i < 40; ++i) {
        GameObject* g = master.GetNormalEnemyType(static_cast<NormalType>(i % 4));
        g->transform().SetPosition(
            Vec3(static_cast<float>(i % 8) - 4.0f, 0, 10.0f + static_cast<float>(i / 8) * 3.0f));
        Enemy* e = g->GetComponent<Enemy>();
        e->currentEnemySpeed = 0.0f;
        field.push_back(e);
    }
    size_t k = 0;
    for (auto _ : state) {
        Enemy* e = field[k++ % field.size()];
        if (!e->gameObject().activeSelf()) {
            e->gameObject().SetActive(true);
            e->currentEnemySpeed = 0.0f;
        }
        e->ApplyDamage(e->enemyHP / 3 + 1, "1");
        b.engine->Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_PlayFrameFortyEnemies);

}  // namespace

BENCHMARK_MAIN();

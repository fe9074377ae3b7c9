// World costs: rebuilding the scene (ground, 13 wave sources, pools) on a restart, spawning
// one 12-slot wave from the pools, and a play frame after a minute of waves has piled up
// wave instances (they stay in the scene until the next restart).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/GameManager.h"
#include "core/MasterPoolManager.h"
#include "core/PoolManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "scene/GameScene.h"
#include "scene/WorldScene.h"
#include "world/EnemyWaveManager.h"
#include "world/LevelManager.h"
#include "world/WorldContent.h"

namespace {

std::string SaveDir(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// A reload of the whole scene (what RestartGame costs), meshes already made by the first load.
void BM_SceneReload(benchmark::State& state) {
    EngineConfig cfg;
    cfg.saveDir = SaveDir("treadfire-world-bench");
    Engine engine(cfg);
    engine.SetSceneBuilder(BuildGameScene);
    engine.LoadScene();
    for (auto _ : state) {
        engine.LoadScene();
        engine.Frame(1.0f / 60);
    }
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);

// One normal wave of 12 slots with 3 specials: instance, slots, 12 enemies from two pools.
void BM_SpawnWave12(benchmark::State& state) {
    EngineConfig cfg;
    cfg.saveDir = SaveDir("treadfire-world-bench");
    Engine engine(cfg);
    engine.SetSceneBuilder(BuildGameScene);
    engine.LoadScene();
    MasterPoolManager& master = *GameManager::instance->masterPoolManagerInstance;
    PoolManager* pools[2];
    for (int i = 0; i < 2; ++i) {
        Scene::BuildScope scope(engine.scene());
        pools[i] = GameObject::Create("pool")->AddComponent<PoolManager>();
        pools[i]->pooledObjectTemplates = {Prefab("enemy", [](Scene& s) { return s.CreateObject("enemy"); })};
    }
    master.enemyTypePool[static_cast<size_t>(NormalType::Enemy01)] = pools[0];
    master.enemyTypePool[static_cast<size_t>(NormalType::EnemyShoot)] = pools[1];
    WaveDef def;
    def.name = "bench";
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            def.slots.emplace_back(2.2f * static_cast<float>(c), 0.0f, 2.6f * static_cast<float>(r));
    def.enemyType = {NormalType::Enemy01, NormalType::EnemyShoot};
    def.enemyTypeToSpawnAmount = {0, 3};
    const WaveTemplate wave = MakeWaveTemplate(def);
    for (auto _ : state) {
        GameObject* instance = Instantiate(wave.prefab);
        benchmark::DoNotOptimize(instance->GetComponent<WaveManager>()->SpawnEnemy(&master, false));
        state.PauseTiming();
        // Back to their pools before the wave goes: destroying it would take its children.
        for (PoolManager* p : pools)
            for (auto& h : p->pooledObjectsList) {
                h->SetActive(false);
                h->transform().SetParent(&p->transform(), false);
            }
        Destroy(instance);
        engine.Frame(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnWave12)->Unit(benchmark::kMicrosecond);

// A 60 Hz play frame after 60 s of waves on the shipped content.
void BM_PlayFrameAfterAMinute(benchmark::State& state) {
    EngineConfig cfg;
    cfg.saveDir = SaveDir("treadfire-world-bench-play");
    Engine engine(cfg);
    engine.SetSceneBuilder(BuildGameScene);
    engine.LoadScene();
    engine.RunSeconds(4.0f);
    GameManager::StartGame();
    engine.RunSeconds(60.0f);
    state.counters["waves"] = static_cast<double>(GameManager::instance->levelManagerInstance->wavesSpawned);
    for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_PlayFrameAfterAMinute)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Game core costs on the paths that run during play: the event bus trigger that every
// destroyed enemy raises, finding a free enemy in a full pool, a whole menu frame of the
// real scene, and the amount text the HUD and pages write.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/MyExtensions.h"
#include "core/PoolManager.h"
#include "platform/Engine.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "scene/GameScene.h"

namespace {

// "ShootTotal" with N listeners (the missions listening to it).
void BM_TriggerEvent(benchmark::State& state) {
    Engine engine;
    GameObject::Create("EventManager")->AddComponent<EventManager>();
    int hits = 0;
    for (int i = 0; i < state.range(0); ++i)
        EventManager::StartListening(CONSTANTS::M_SHOOT_TOTAL,
                                     EventListener(&hits, std::to_string(i), [&hits] { ++hits; }));
    for (auto _ : state) EventManager::TriggerEvent(CONSTANTS::M_SHOOT_TOTAL);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TriggerEvent)->Arg(1)->Arg(8);

// The worst scan: 40 objects (an addRandomly pool) of which only the last is free.
void BM_GetPooledObjectLastFree(benchmark::State& state) {
    Engine engine;
    Prefab templ("enemy", [](Scene& s) { return s.CreateObject("enemy"); });
    PoolManager* pool;
    {
        Scene::BuildScope scope(engine.scene());
        pool = GameObject::Create("pool")->AddComponent<EnemyPoolManager>();
        pool->pooledObjectTemplates = {templ};
        pool->addRandomly = true;
    }
    for (auto& h : pool->pooledObjectsList) h->SetActive(true);
    GameObject* last = pool->pooledObjectsList.back().Get();
    for (auto _ : state) {
        last->SetActive(false);
        benchmark::DoNotOptimize(pool->GetPooledObject());
    }
}
BENCHMARK(BM_GetPooledObjectLastFree);

// One 60 Hz frame of the real scene in the menu (every manager of the core present).
void BM_MenuFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "treadfire-core-bench";
    {
        EngineConfig cfg;
        cfg.saveDir = dir.string();
        Engine engine(cfg);
        engine.SetSceneBuilder(BuildGameScene);
        engine.LoadScene();
        engine.RunSeconds(4.0f);
        for (auto _ : state) engine.Frame(1.0f / 60.0f);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MenuFrame);

void BM_CurrencyToString(benchmark::State& state) {
    float v = 1234.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MyExtensions::CurrencyToString(v));
        v = v < 1e12f ? v * 1.7f : 3.0f;
    }
}
BENCHMARK(BM_CurrencyToString);

}  // namespace

BENCHMARK_MAIN();

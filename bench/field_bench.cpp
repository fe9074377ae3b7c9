// A crowded field: 730 coins in the field at once (spinning and sliding down, the magnet
// and the tank's contacts on them, the ones collected or missed dropped again at once) and
// 3,000 particles alive in 30 world-space emitters like the enemies' explosions, on the
// shipped scene in play. One iteration is one 60 Hz frame. Target: at most 0.4 ms a frame,
// and a cost that grows in step with the number of pickups (compare the 180-coin run).
// Counters: pickups and particles alive at the end, allocsPerFrame (`--trace`: where they
// come from).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "core/GameManager.h"
#include "enemies/CoinController.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/StoreModule.h"
#include "player/PlayerController.h"
#include "scene/GameScene.h"
#include "support/AllocCounter.h"
#include "support/AllocTrace.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

int CoinsInField() {
    int n = 0;
    const GameManager& gm = *GameManager::instance;
    for (const auto* list : {&gm.coinList, &gm.coinBigList, &gm.boltList})
        for (const auto& h : *list)
            if (h && h->activeInHierarchy()) ++n;
    return n;
}

void Refill(int coins) {
    for (int n = CoinsInField(); n < coins; ++n)
        GameManager::SpawnCoin(Vec3(Random::Range(-7.0f, 7.0f), 0.4f, Random::Range(8.0f, 22.0f)));
}

void BM_CrowdedField(benchmark::State& state) {
    const int coins = static_cast<int>(state.range(0));
    const int emitters = static_cast<int>(state.range(1));
    EngineConfig cfg;
    cfg.seed = 5;
    cfg.saveDir = (std::filesystem::temp_directory_path() / "treadfire-field-bench").string();
    std::filesystem::remove_all(cfg.saveDir);
    Engine engine(cfg);
    engine.Module<StoreModule>();
    engine.SetSceneBuilder(BuildGameScene);
    engine.LoadScene();
    engine.RunSeconds(4.0f);
    GameManager::StartGame();
    std::vector<ParticleSystem*> systems;
    {
        Scene::BuildScope scope(engine.scene());
        for (int i = 0; i < emitters; ++i) {
            GameObject* g = GameObject::Create("Explosions");
            g->transform().SetPosition(Vec3(-6.0f + 12.0f * static_cast<float>(i) / 29.0f, 1.0f, 12.0f));
            auto* ps = g->AddComponent<ParticleSystem>();
            ps->main.loop = true;
            ps->main.duration = 1.0f;
            ps->main.startLifetime = FloatRange(0.3f, 0.7f);  // 0.5 s on average
            ps->main.startSpeed = FloatRange(4.0f, 9.0f);
            ps->main.startSize = FloatRange(0.2f, 0.5f);
            ps->main.simulationSpace = ParticleSimulationSpace::World;
            ps->emission.rateOverTime = FloatRange(200.0f);  // 100 alive each
            ps->shape.shapeType = ParticleShapeType::Sphere;
            ps->shape.radius = 0.5f;
            ps->overLifetime.fadeOut = true;
            ps->renderer.additive = true;
            systems.push_back(ps);
        }
    }
    // Warm: pools grown to the crowd, every kind of tween and contact seen.
    for (int i = 0; i < 600; ++i) {
        if (PlayerController* p = GameManager::Player()) p->isInvincible = true;
        Refill(coins);
        engine.Frame(kFrame);
    }
    uint64_t allocs = 0;
    AllocTrace::Start();
    for (auto _ : state) {
        if (PlayerController* p = GameManager::Player()) p->isInvincible = true;
        Refill(coins);
        AllocCounter::Scope scope;
        engine.Frame(kFrame);
        allocs += scope.Allocations();
    }
    AllocTrace::StopAndPrint("crowded field");
    int particles = 0;
    for (ParticleSystem* ps : systems) particles += ps->particleCount();
    state.counters["pickups"] = CoinsInField();
    state.counters["particles"] = particles;
    state.counters["allocsPerFrame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    std::filesystem::remove_all(cfg.saveDir);
}
BENCHMARK(BM_CrowdedField)->Args({730, 30})->Args({180, 30})->Args({730, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    AllocTrace::TakeFlag(argc, argv);  // --trace: where the counted frames allocate
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

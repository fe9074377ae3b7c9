// A crowded field: 730 coins in the field at once (spinning and sliding down, the magnet
// and the tank's contacts on them, the ones collected or missed dropped again at once) and
// 3,000 particles alive in 30 world-space emitters like the enemies' explosions, on the
// shipped scene in play. One iteration is one 60 Hz frame. Target: at most 0.4 ms a frame,
// and a cost that grows in step with the number of pickups (compare the 180-coin run).
// Counters: pickups and particles alive at the end, allocsPerFrame (`--trace`: where they
// come from).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameManager.h"
#include "enemies/CoinController.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "support/PlayBench.h"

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
    PlayBench::Game game("treadfire-field-bench", 5);
    Engine& engine = game.engine();
    game.StartRun();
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
        PlayBench::KeepInPlay();
        Refill(coins);
        engine.Frame(kFrame);
    }
    PlayBench::FrameAllocations counted;
    for (auto _ : state) {
        PlayBench::KeepInPlay();
        Refill(coins);
        counted.Frame(engine, kFrame);
    }
    counted.Report(state, "crowded field");
    int particles = 0;
    for (ParticleSystem* ps : systems) particles += ps->particleCount();
    state.counters["pickups"] = CoinsInField();
    state.counters["particles"] = particles;
}
BENCHMARK(BM_CrowdedField)->Args({730, 30})->Args({180, 30})->Args({730, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return PlayBench::Main(argc, argv);  // --trace: where the counted frames allocate
}

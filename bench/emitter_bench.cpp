// The bullet-pattern emitter's step: every live bullet advanced and placed once. The figure
// to hold: 2,000 live enemy bullets in at most 0.2 ms per step. Bullets carry a sphere
// trigger as the game's do (the physics step is not part of this figure).
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/emitter/EmitterBulletPools.h"
#include "platform/emitter/ShotPattern.h"
#include "platform/physics/Collider.h"

namespace {

void BM_EmitterStep(benchmark::State& state) {
    const int bullets = static_cast<int>(state.range(0));
    Engine engine;
    EmitterBulletPools* pools = nullptr;
    {
        Scene::BuildScope scope(engine.scene());
        pools = engine.scene().CreateObject("Pools")->AddComponent<EmitterBulletPools>();
        pools->kinds = {{"orb", Prefab("orb",
                                       [](Scene& s) {
                                           GameObject* g = s.CreateObject("orb");
                                           g->AddComponent<SphereCollider>(0.3f);
                                           return g;
                                       }),
                         bullets}};
    }
    engine.RunFrames(1);
    BulletEmitter& emitter = BulletEmitter::Get();
    // Plain, curving, waving and slowing shots in a mix, slow enough to stay in the field.
    ShotFire kinds[4];
    for (ShotFire& f : kinds) f.life = 1e9f;
    kinds[1].turn = 5.0f;
    kinds[2].waveAmplitude = 0.5f;
    kinds[2].waveFrequency = 1.0f;
    kinds[3].accel = -0.0001f;
    for (int i = 0; i < bullets; ++i)
        emitter.Launch(kinds[i % 4], MovementPlane::XZ, Vec3(0, 1, 10), 360.0f * i / bullets, 0.002f, 0.0f);
    for (auto _ : state) emitter.Step(1.0f / 60.0f);
    state.counters["live"] = static_cast<double>(emitter.liveCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmitterStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Rendering-model costs that run every frame, headless too: particle simulation, the
// renderer registry under pooling churn, and screen conversions.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace {

// 50 looping systems keeping ~100 particles each alive (a busy wave: trails, dust, hits).
// Target: at most 0.3 ms per frame.
void BM_Particles50x100(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 50; ++i) {
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = 100.0f;
        ps->main.startLifetime = 1.0f;
        ps->main.gravityModifier = 0.5f;
        ps->shape.shapeType = ParticleShapeType::Sphere;
    }
    engine.RunSeconds(2.0f);
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.counters["particles"] = 50.0 * 100.0;
}
BENCHMARK(BM_Particles50x100)->Unit(benchmark::kMicrosecond);

// Handing out and returning 1,000 pooled renderers (activate + deactivate each).
// Target: at most 0.5 ms for the thousand.
void BM_RendererPoolChurn1000(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> pool;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("bullet");
        go->AddComponent<MeshRenderer>(Mesh::SharedSphere(), nullptr);
        go->SetActive(false);
        pool.push_back(go);
    }
    for (auto _ : state) {
        for (GameObject* go : pool) go->SetActive(true);
        for (GameObject* go : pool) go->SetActive(false);
    }
}
BENCHMARK(BM_RendererPoolChurn1000)->Unit(benchmark::kMicrosecond);

// World → screen → world for one point (health bars and coin flights do this per object).
void BM_WorldScreenRoundTrip(benchmark::State& state) {
    Engine engine;
    GameObject* go = GameObject::Create("cam");
    go->transform().SetPosition(Vec3(0, 20, -6));
    go->transform().SetEulerAngles(Vec3(65, 0, 0));
    Camera* cam = go->AddComponent<Camera>();
    Vec3 p(1, 0, 7);
    for (auto _ : state) {
        p = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_WorldScreenRoundTrip);

}  // namespace

BENCHMARK_MAIN();

// Rendering-model costs that run every frame, headless too: particle simulation, the
// renderer registry under pooling churn, and screen conversions.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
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

// Merging a play frame's opaque meshes into the one lit stream the renderer draws: 24
// renderers of 900 vertices each (≈21,600 vertices, about what a busy wave shows), moving.
// Target: at most 0.5 ms per frame.
void BM_MeshBatchPlayFrame(benchmark::State& state) {
    Engine engine;
    auto mesh = std::make_shared<const Mesh>(Mesh::Sphere(0.5f, 15, 10));
    auto mat = std::make_shared<Material>(Color(0.4f, 0.8f, 0.3f));
    std::vector<RenderQueue::Item> items;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 24; ++i) {
        GameObject* go = GameObject::Create("enemy");
        go->transform().SetPosition(Vec3(static_cast<float>(i % 6), 0.5f, static_cast<float>(i / 6)));
        items.push_back({go->AddComponent<MeshRenderer>(mesh, mat), static_cast<float>(i)});
        objects.push_back(go);
    }
    RenderQueue lighting;
    lighting.lightColor = Vec3(0.9f);
    lighting.ambient = Vec3(0.4f);
    MeshBatch batch;
    for (auto _ : state) {
        for (GameObject* go : objects) go->transform().Translate(Vec3(0, 0, -0.01f));
        batch.Build(items, lighting);
        benchmark::DoNotOptimize(batch.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(batch.vertices().size());
}
BENCHMARK(BM_MeshBatchPlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

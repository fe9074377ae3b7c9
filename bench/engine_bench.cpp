// Engine core costs: per-frame dispatch and template instantiation.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Prefab.h"

namespace {

struct Empty : Component {
    void Update() override {}
};

// One frame's dispatch (Update, LateUpdate, scheduler, end of frame) over 5,000 enabled
// components with an empty Update. Target: at most 0.2 ms.
void BM_FrameDispatch5000(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 5000; ++i) GameObject::Create("e")->AddComponent<Empty>();
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameDispatch5000)->Unit(benchmark::kMicrosecond);

// Instantiating and activating 1,000 objects of a 5-object template. Target: at most 5 ms.
void BM_Instantiate1000(benchmark::State& state) {
    Engine engine;
    Prefab prefab("enemy", [](Scene& s) {
        GameObject* root = s.CreateObject("enemy");
        root->AddComponent<Empty>();
        for (int i = 0; i < 4; ++i) {
            GameObject* part = s.CreateObject("part", &root->transform());
            part->transform().SetLocalPosition(Vec3(static_cast<float>(i), 0, 0));
            part->AddComponent<Empty>();
        }
        root->SetActive(false);
        return root;
    });
    for (auto _ : state) {
        std::vector<GameObject*> made;
        made.reserve(1000);
        for (int i = 0; i < 1000; ++i) made.push_back(Instantiate(prefab));
        for (GameObject* g : made) g->SetActive(true);
        state.PauseTiming();
        for (GameObject* g : made) Destroy(g);
        engine.Frame(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Tween update cost. Target: 10,000 running float tweens updated in at most 1 ms a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {

// The tween pass alone over 10,000 float tweens looping forever (so none finishes).
void BM_Update10000FloatTweens(benchmark::State& state) {
    Engine engine;
    std::vector<float> values(10000, 0.0f);
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + static_cast<float>(i % 7))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(static_cast<Ease>(i % kEaseCount));
    }
    TweenManager& tweens = engine.Module<TweenManager>();
    tweens.Update(1.0f / 60, 1.0f / 60);
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_Update10000FloatTweens)->Unit(benchmark::kMicrosecond);

// A whole engine frame with 2,000 transform tweens (moves and rotations) on 1,000 objects.
void BM_Frame2000TransformTweens(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        Transform& t = GameObject::Create("o")->transform();
        Tweens::Move(t, Vec3(static_cast<float>(i), 0, 10), 2.0f).SetLoops(-1, LoopType::Yoyo);
        Tweens::RotateBy(t, Vec3(0, 360, 0), 1.0f).SetLoops(-1).SetEase(Ease::Linear);
    }
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_Frame2000TransformTweens)->Unit(benchmark::kMicrosecond);

// Creating and finishing short-lived tweens: 1,000 new 0.1 s tweens every frame.
void BM_Churn1000TweensPerFrame(benchmark::State& state) {
    Engine engine;
    std::vector<float> values(1000, 0.0f);
    TweenManager& tweens = engine.Module<TweenManager>();
    for (auto _ : state) {
        for (float& v : values) {
            float* p = &v;
            Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 0.1f);
        }
        tweens.Update(1.0f / 60, 1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Churn1000TweensPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

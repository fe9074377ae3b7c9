// UI costs per frame for a busy menu: 40 panels of 10 images and 2 labels each (520
// graphics, the size of the vehicle page with its carousel). Targets: the draw list in at
// most 0.5 ms, the layout pass in at most 0.3 ms, a ray cast in at most 0.1 ms (it runs for
// every pointer event and for the player's "press not on UI" check).
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace {

void BuildMenu() {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    for (int p = 0; p < 40; ++p) {
        RectTransform* panel = CreateUiObject("panel", &canvas->rectTransform());
        panel->SetAnchors({0, 1}, {0, 1});
        panel->SetSizeDelta({260, 180});
        panel->SetAnchoredPosition(
            {140.0f + 270.0f * static_cast<float>(p % 4), -100.0f - 190.0f * static_cast<float>(p / 4)});
        panel->gameObject().AddComponent<Image>()->shape = UiShape::RoundedRect;
        for (int i = 0; i < 9; ++i) {
            RectTransform* item = CreateUiObject("item", panel);
            item->SetSizeDelta({40, 40});
            item->SetAnchoredPosition({-100.0f + 25.0f * static_cast<float>(i), -40});
            auto* img = item->gameObject().AddComponent<Image>();
            img->shape = i % 3 == 0 ? UiShape::Icon : UiShape::Circle;
            img->icon = UiIcon::Coin;
        }
        for (int t = 0; t < 2; ++t) {
            RectTransform* label = CreateUiObject("label", panel);
            label->SetSizeDelta({240, 50});
            label->SetAnchoredPosition({0, 30.0f + 40.0f * static_cast<float>(t)});
            auto* text = label->gameObject().AddComponent<Text>();
            text->text = t == 0 ? "ATTACK LV 12" : "1.25M";
            text->settings.alignment = TextAnchor::MiddleCenter;
        }
    }
}

void BM_UiDrawList520(benchmark::State& state) {
    Engine engine;
    BuildMenu();
    engine.Frame(1.0f / 60);
    UiDrawList list;
    for (auto _ : state) {
        list.Build(engine.Module<UiSystem>(), CanvasRenderMode::ScreenSpace);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["quads"] = static_cast<double>(list.quadCount());
}
BENCHMARK(BM_UiDrawList520)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutPass520(benchmark::State& state) {
    Engine engine;
    BuildMenu();
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Module<UiSystem>().SyncTransforms();
}
BENCHMARK(BM_UiLayoutPass520)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast520(benchmark::State& state) {
    Engine engine;
    BuildMenu();
    engine.Frame(1.0f / 60);
    UiSystem& ui = engine.Module<UiSystem>();
    float y = 0;
    for (auto _ : state) {
        y = y > 1900 ? 0 : y + 37;
        benchmark::DoNotOptimize(ui.Raycast({500, y}));
    }
}
BENCHMARK(BM_UiRaycast520)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

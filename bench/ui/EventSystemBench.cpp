#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/core/Core.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Ui.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

// A menu-sized interface of 500 widgets: 20 panels, each with a background
// and 24 buttons in a grid, on one canvas at the reference size.
struct Menu {
    Canvas* canvas = nullptr;
    Entity* firstButton = nullptr;
    int widgets = 0;
    int clicks = 0;

    Menu() {
        canvas = Entity::Create("Canvas")->AddComponent<Canvas>();
        for (int p = 0; p < 20; ++p) {
            Entity* panel = Entity::Create(fmt::format("Panel{}", p), &canvas->entity());
            auto* prt = panel->AddComponent<RectTransform>();
            prt->anchorMin = prt->anchorMax = prt->pivot = {0, 0};
            prt->anchoredPosition = {static_cast<float>(p % 5) * 380, static_cast<float>(p / 5) * 260};
            prt->sizeDelta = {360, 240};
            panel->AddComponent<Image>();
            ++widgets;
            for (int b = 0; b < 24; ++b) {
                Entity* e = Entity::Create(fmt::format("Button{}", b), panel);
                auto* rt = e->AddComponent<RectTransform>();
                rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
                rt->anchoredPosition = {static_cast<float>(b % 6) * 60, static_cast<float>(b / 6) * 60};
                rt->sizeDelta = {50, 50};
                e->AddComponent<Image>();
                e->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
                if (!firstButton) firstButton = e;
                ++widgets;
            }
        }
    }
};

// The costliest ray: it lands on the very first button, so every widget
// drawn above it is tested first.
void BM_RaycastBottomWidget(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    Menu menu;
    world.Frame();
    EventSystem& es = EventSystem::Current();
    Vector2 at = menu.firstButton->GetComponent<RectTransform>()->ScreenCenter();
    if (es.Raycast(at) != menu.firstButton) state.SkipWithError("ray missed the first button");
    for (auto _ : state) benchmark::DoNotOptimize(es.Raycast(at));
    state.counters["widgets"] = menu.widgets;
}
BENCHMARK(BM_RaycastBottomWidget)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A ray over empty screen also visits every widget.
void BM_RaycastMiss(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    Menu menu;
    world.Frame();
    EventSystem& es = EventSystem::Current();
    for (auto _ : state) benchmark::DoNotOptimize(es.Raycast({1900, 1070}));
}
BENCHMARK(BM_RaycastMiss)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole tap on the first button as the frame's input step sees it: two
// rays, the press, release and click dispatch.
void BM_TapBottomWidget(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    Menu menu;
    world.Frame();
    EventSystem& es = EventSystem::Current();
    Vector2 at = menu.firstButton->GetComponent<RectTransform>()->ScreenCenter();
    for (auto _ : state) {
        Input::QueuePointer({PointerPhase::Down, 1, at});
        Input::QueuePointer({PointerPhase::Up, 1, at});
        Input::BeginFrame();
        es.OnInput();
    }
    if (menu.clicks == 0) state.SkipWithError("no click arrived");
}
BENCHMARK(BM_TapBottomWidget)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

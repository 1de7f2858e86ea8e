/*
 * Measures what a frame costs with 1,000 updating components and 200 waiting routines. Both
 * benchmarks build the same world apart from the component: one turns its transform each frame,
 * the other only counts. The gap between their times is therefore roughly the cost of that
 * turning. Ten untimed frames come first, so that start-up work stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    void Update() override {
        // Wrapping keeps the angle below 360 so it does not lose precision over a long run. With a
        // delta of 1/60 s the step is 1.5 degrees, and 359 becomes 0.5.
        angle = Mathf::Repeat(angle + 90.0f * Time::deltaTime, 360.0f);
        transform().SetLocalEulerAngles({0, angle, 0});
    }
};

class Blinker : public Component {
public:
    int ticks = 0;
    // Never finishes by itself, so the number of routines holds steady while frames are timed. It
    // alternates a timed wait with a next-frame wait, so both kinds are exercised.
    Routine Run() {
        for (;;) {
            co_await Wait::Seconds(0.1);
            ++ticks;
            co_await Wait::NextFrame();
        }
    }
};

// The engine's own cost of a frame: 1,000 entities updated every frame plus
// 200 running routines, on the simulated clock.
void BM_FrameOverhead(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    for (int i = 0; i < 1000; ++i) world.Create(fmt::format("e{}", i))->AddComponent<Spinner>();
    for (int i = 0; i < 200; ++i) {
        auto* b = world.Create(fmt::format("r{}", i))->AddComponent<Blinker>();
        b->StartCoroutine(b->Run());
    }
    world.Frames(10);
    for (auto _ : state) world.Frame();
    state.counters["routines"] = static_cast<double>(world.engine().routineCount());
}
BENCHMARK(BM_FrameOverhead)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

class Ticker : public Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// The same with an update that does almost nothing: the engine's share alone.
void BM_FrameOverheadBare(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    for (int i = 0; i < 1000; ++i) world.Create(fmt::format("e{}", i))->AddComponent<Ticker>();
    for (int i = 0; i < 200; ++i) {
        auto* b = world.Create(fmt::format("r{}", i))->AddComponent<Blinker>();
        b->StartCoroutine(b->Run());
    }
    world.Frames(10);
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameOverheadBare)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

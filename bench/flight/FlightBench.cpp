#include <benchmark/benchmark.h>

#include <sstream>

#include "driver/Driver.hpp"
#include "engine/core/Core.hpp"
#include "scenes/BuildList.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/content/ShippedContent.hpp"

using namespace sky;

namespace {

constexpr int kFlightTest = 37;

// What a player does to get airborne: engine on, full throttle, stick back.
constexpr const char* kTakeOff = R"(load FlightTest
frames 1
press TurnOn
slider FlightTest/Canvas/Controls/Throttle 1
wait 1
stick 0 -1
wait 6
expect-no-log crashed
stick 0 -0.2
)";

// The cost of building the flight test scene (world, plane, controls), as a
// scene switch: the previous copy is torn down in the same frame.
void BM_FlightTestBuild(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    world.store();
    SceneManager::SetBuildList(BuildList(ShippedContent()));
    SceneManager::LoadScene(kFlightTest);
    world.Frame();
    for (auto _ : state) {
        SceneManager::LoadScene(kFlightTest);
        world.Frame();
    }
}
BENCHMARK(BM_FlightTestBuild)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// One headless frame with the trainer in flight, physics steps included when
// one falls in the frame.
void BM_FlightFrameInFlight(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    world.store();
    SceneManager::SetBuildList(BuildList(ShippedContent()));
    std::ostringstream out, err;
    driver::Driver driver([&world] { world.Frame(); }, out, err);
    if (driver.RunText(kTakeOff, "takeoff") != driver::Driver::kPassed) {
        state.SkipWithError(("the take-off failed: " + err.str()).c_str());
        return;
    }
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FlightFrameInFlight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "driver/Driver.hpp"
#include "engine/core/Core.hpp"
#include "scenes/BuildList.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/content/ShippedContent.hpp"

using namespace sky;

namespace {

constexpr int kGameplay = 5;

std::string Choose(int mode, int level) {
    return "set-store Mode int " + std::to_string(mode) + "\nset-store CurrentLevel" + std::to_string(mode) +
           " int " + std::to_string(level) + "\nset-store Player int 1\n";
}

// Flight_Sim level 1 as a player flies it: the story closes, engine on, full
// throttle, stick back, then level flight toward the first checkpoint.
const std::string kTakeOff = Choose(1, 1) + R"(load Gameplay
wait 10.2
press TurnOn
slider Gameplay/Canvas/Controls/Throttle 1
wait 1
stick 0 -1
wait 6
expect-log took off
expect-no-log crashed
stick 0 -0.2
)";

bool Run(TestWorld& world, const std::string& script, benchmark::State& state) {
    std::ostringstream out, err;
    driver::Driver driver([&world] { world.Frame(); }, out, err);
    if (driver.RunText(script, "gameplay") == driver::Driver::kPassed) return true;
    state.SkipWithError(("the script failed: " + err.str()).c_str());
    return false;
}

// Building the level scene (world, six planes, controls, panels and the ten
// levels of the mode) as a scene switch: the previous copy is torn down in
// the same frame.
void BM_GameplayBuild(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    world.store();
    SceneManager::SetBuildList(BuildList(ShippedContent()));
    if (!Run(world, Choose(static_cast<int>(state.range(0)), 3) + "load Gameplay\n", state)) return;
    for (auto _ : state) {
        SceneManager::LoadScene(kGameplay);
        world.Frame();
    }
}
BENCHMARK(BM_GameplayBuild)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// One headless frame of a Flight_Sim level with the plane in flight, physics
// steps included when one falls in the frame.
void BM_GameplayFrameInFlight(benchmark::State& state) {
    Log::SetQuiet(true);
    TestWorld world;
    world.store();
    SceneManager::SetBuildList(BuildList(ShippedContent()));
    if (!Run(world, kTakeOff, state)) return;
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_GameplayFrameInFlight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// Frame time of the render test scene at 1280×720 on the software
// rasteriser, with no vsync: engine frame, draw, and waiting for the
// rasteriser to finish (it works behind the API until then).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "render/GlRenderer.hpp"
#include "scenes/RenderTest.hpp"
#include "tests/render/OffscreenContext.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The kernel's figure is a high-water mark for the whole process: it does not fall when memory is
// freed, so a later reading includes each earlier peak. A raw value of 204800 gives 200.0.
double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Built on the first call and shared by later ones. The object is never deleted, so its destructor
// does not run at process exit.
rendertest::OffscreenContext& Context() {
    static auto* context = new rendertest::OffscreenContext(kWidth, kHeight);
    return *context;
}

void BM_RenderTestFrame(benchmark::State& state) {
    if (!Context().ok()) {
        state.SkipWithError(Context().error().c_str());
        return;
    }
    Log::SetQuiet(true);
    // Has to be read before the world exists: as a peak, it could not be told apart from the
    // scene's memory afterwards.
    double contextRss = PeakRssMegabytes();  // the driver and its compiler, before any drawing
    TestWorld world;
    Screen::SetSize(kWidth, kHeight);
    auto& renderer = world.engine().System<GlRenderer>();
    renderer.SetDrawableSize(kWidth, kHeight);
    world.LoadScenes({{"RenderTest", BuildRenderTest}});
    for (int i = 0; i < 30; ++i) {  // shaders compiled, meshes uploaded, glyphs made
        world.Frame();
        Context().Swap();
    }
    // Drains what the warm-up frames left queued, so the first timed frame does not pay for it.
    rendertest::OffscreenContext::Finish();

    std::vector<double> frames;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        world.Frame();
        Context().Swap();
        rendertest::OffscreenContext::Finish();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    // With 300 samples this is index 150, the upper of the two middle values, and the p95 below is
    // index 300 * 95 / 100 = 285. No samples give 0 instead of a read past the end.
    double median = frames.empty() ? 0 : frames[frames.size() / 2];
    double p95 = frames.empty() ? 0 : frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    const GlRenderer::Stats& s = renderer.stats();
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    state.counters["context_rss_MB"] = contextRss;
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    std::printf("render test scene %dx%d: median frame %.2f ms, p95 %.2f ms, %d draws, %d triangles, peak RSS %.1f MB (%.1f MB with only the context)\n",
                kWidth, kHeight, median, p95, s.drawCalls, s.triangles, PeakRssMegabytes(), contextRss);
    RenderSettings::Reset();
    // The early return above comes before the log is silenced, so it has nothing to restore.
    Log::SetQuiet(false);
}
// A fixed count replaces the library's time-based choice, so the percentiles rest on 300 samples.
BENCHMARK(BM_RenderTestFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();

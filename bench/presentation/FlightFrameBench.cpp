// The Gameplay frame in flight at 1280×720 on the software rasteriser, no
// vsync: the demo pilot flies a level and every frame from six seconds after
// take-off is timed (engine frame, draw, and the rasteriser finishing).
// Prints the median and the 99th percentile. Usage:
//   bench_presentation [mode level [seconds [shots-dir [every-seconds [clouds]]]]]
// With "clouds" the plane is put on course into the nearest cloud bank as it
// takes off, for pictures of a bank being flown through.
// (default Flight_Sim 1, 40 s of game time). With a folder it also writes a
// picture every so many seconds of flight, the frame-time readout shown.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "driver/Demo.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "engine/device/Device.hpp"
#include "render/GlRenderer.hpp"
#include "render/Screenshot.hpp"
#include "scenes/Gameplay.hpp"
#include "tests/content/ShippedContent.hpp"
#include "tests/render/OffscreenContext.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

int main(int argc, char** argv) {
    constexpr int kWidth = 1280, kHeight = 720;
    rendertest::OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) {
        std::fprintf(stderr, "no GL context: %s\n", context.error().c_str());
        return 2;
    }
    driver::Demo::Options options;
    options.mode = argc > 2 ? std::atoi(argv[1]) : 1;
    options.level = argc > 2 ? std::atoi(argv[2]) : 1;
    options.gameSecondsLimit = argc > 3 ? std::atof(argv[3]) : 40;
    options.wallSecondsLimit = 900;
    bool flying = false;
    const bool intoClouds = argc > 6 && std::string(argv[6]) == "clouds";
    options.moment = [&](const std::string& what) {
        if (what == "airborne") flying = true;
        if (what == "airborne" && intoClouds) {
            auto* plane = Entity::FindByType<AirplaneControl>();
            Entity* banks = Entity::Find("Gameplay/World/Clouds");
            if (!plane || !banks || banks->children().empty()) return;
            const Vector3 p = plane->transform().position();
            Entity* nearest = banks->children().front();
            for (Entity* b : banks->children())
                if ((b->transform().position() - p).sqrMagnitude() < (nearest->transform().position() - p).sqrMagnitude()) nearest = b;
            const Vector3 bank = nearest->transform().position();
            const float heading = 30;
            const Vector3 ahead = Quaternion::Euler(0, heading, 0) * Vector3::forward();
            plane->transform().SetPositionAndRotation(bank - ahead * 900, Quaternion::Euler(0, heading, 0));
            if (plane->rigBody) plane->rigBody->SetVelocity(ahead * plane->rigBody->velocity().magnitude());
        }
        if (what == "crash" || what == "outcome") flying = false;
    };

    const std::string shots = argc > 4 ? argv[4] : "";
    const int shotEvery = static_cast<int>((argc > 5 ? std::atof(argv[5]) : 8) * 60);

    Log::SetQuiet(true);
    TestWorld world;
    world.store();
    if (!shots.empty()) world.store().SetInt("ShowFrameTime", 1);
    Screen::SetSize(kWidth, kHeight);
    auto& renderer = world.engine().System<GlRenderer>();
    renderer.SetDrawableSize(kWidth, kHeight);
    world.LoadScenes({{"Startup", [](Scene&) {}}, {"Gameplay", [](Scene& s) { BuildGameplay(s, *ShippedContent()); }}});

    std::vector<double> frames;
    int maxTriangles = 0, maxDraws = 0;
    std::ostringstream out;
    driver::Demo::Run(
        [&] {
            const auto start = std::chrono::steady_clock::now();
            world.Frame();
            if (flying && !shots.empty() && !frames.empty() && frames.size() % static_cast<std::size_t>(shotEvery) == 0)
                Screenshot::Capture(fmt::format("{}/flight_{:03}.png", shots, frames.size() / 60), kWidth, kHeight);
            context.Swap();
            rendertest::OffscreenContext::Finish();
            if (!flying) return;
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            maxTriangles = std::max(maxTriangles, renderer.stats().triangles);
            maxDraws = std::max(maxDraws, renderer.stats().drawCalls);
        },
        out, options);
    Log::SetQuiet(false);
    if (frames.empty()) {
        std::fprintf(stderr, "the plane never flew:\n%s", out.str().c_str());
        return 1;
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    std::printf("Gameplay in flight, mode %d level %d, %dx%d: %zu frames, median %.2f ms, p99 %.2f ms, "
                "up to %d draws and %d triangles\n",
                options.mode, options.level, kWidth, kHeight, frames.size(), median, p99, maxDraws, maxTriangles);
    return 0;
}

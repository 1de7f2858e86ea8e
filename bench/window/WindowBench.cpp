// The game in its real window, as a player's machine runs it: the flight
// test and a Gameplay flight (the demo pilot) uncapped, then an idle menu
// and a paused level at the frame cap. Prints the frame times (median, p99),
// the process CPU per frame (every thread, the rasteriser's too) and what
// the renderer's passes cost.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_window [--quick] [--frames N]
//       [--idle-seconds S] [--only flight|gameplay|menu|pause]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "content/DataDir.hpp"
#include "driver/Demo.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/gfx/FrameProfile.hpp"
#include "engine/ui/Button.hpp"
#include "platform/window/WindowLoop.hpp"
#include "render/GlRenderer.hpp"
#include "scenes/BuildList.hpp"
#include "services/AdSdk.hpp"

using namespace sky;

namespace {

using SteadyClock = std::chrono::steady_clock;

double Seconds(SteadyClock::time_point t) { return std::chrono::duration<double>(SteadyClock::now() - t).count(); }

// Every thread of the process: the rasteriser works on threads of its own.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

// CPU seconds of this thread alone: the game's own work, the vertex stage
// of the software rasteriser and the picture's hand-over to the display.
double ThreadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

struct Settings {
    int frames = 600;
    int profileFrames = 60;
    double idleSeconds = 10;
    double takeOffSeconds = 9;  // the demo pilot is airborne by then
    std::string only;
};

// A fresh save and config for each run, so nothing of the player's is read.
class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/skyhop-bench-XXXXXX";
        if (char* made = mkdtemp(pattern)) path_ = made;
    }
    ~Scratch() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

WindowOptions Options(const Scratch& scratch, const std::string& startScene, int fpsCap) {
    WindowOptions o;
    o.dataDir = scratch.path() / "data";
    o.configDir = scratch.path() / "config";
    o.startScene = startScene;
    o.display = DisplayChoice::Windowed;
    o.fpsCap = fpsCap;
    o.vsync = fpsCap > 0;
    o.width = 1280;
    o.height = 720;
    return o;
}

// Frame times and CPU over a stretch of frames.
class Sampler {
public:
    void Begin() {
        times_.clear();
        presented_ = 0;
        cpuStart_ = ProcessCpuSeconds();
        mainStart_ = ThreadCpuSeconds();
        wallStart_ = SteadyClock::now();
        last_ = wallStart_;
    }
    // After each frame.
    void Frame(long presentedBefore, long presentedAfter) {
        auto now = SteadyClock::now();
        times_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
        presented_ += presentedAfter - presentedBefore;
    }
    std::size_t count() const { return times_.size(); }

    void Print(const char* what) const {
        const double cpu = ProcessCpuSeconds() - cpuStart_;
        const double wall = Seconds(wallStart_);
        const double main = ThreadCpuSeconds() - mainStart_;
        const double n = static_cast<double>(std::max<std::size_t>(times_.size(), 1));
        std::printf("%-22s %6.0f frames/s  median %6.2f ms  p99 %6.2f ms  CPU %6.2f ms/frame  (%zu frames, %.1f s, "
                    "%.0f%% of one core)\n",
                    what, static_cast<double>(times_.size()) / wall, Percentile(times_, 0.5), Percentile(times_, 0.99),
                    cpu * 1000.0 / n, times_.size(), wall, 100.0 * cpu / wall);
        std::printf("%-22s CPU per frame: main thread %.2f ms, other threads (the rasteriser's) %.2f ms\n", "",
                    main * 1000.0 / n, (cpu - main) * 1000.0 / n);
    }
    void PrintIdle(const char* what) const {
        const double cpu = ProcessCpuSeconds() - cpuStart_;
        const double wall = Seconds(wallStart_);
        std::printf("%-22s %5.1f%% of one core over %.1f s; %ld of %zu frames presented (%.1f per second)\n", what,
                    100.0 * cpu / wall, wall, presented_, times_.size(), static_cast<double>(presented_) / wall);
    }

private:
    std::vector<double> times_;
    long presented_ = 0;
    double cpuStart_ = 0, mainStart_ = 0;
    SteadyClock::time_point wallStart_, last_;
};

// Runs one timed frame of the loop.
void Timed(WindowLoop& loop, Sampler& sampler) {
    const long before = loop.framesPresented();
    loop.Frame();
    sampler.Frame(before, loop.framesPresented());
}

bool Open(WindowLoop& loop, const std::shared_ptr<const GameContent>& content) {
    if (!loop.Open()) {
        std::fprintf(stderr, "bench_window: no window (is an X server running? try xvfb-run)\n");
        return false;
    }
    return loop.Start(BuildList(content));
}

// Pixels and GPU time ask the driver to finish each stretch, which slows
// the frame: measured over frames of their own, after the timed ones.
void Profile(WindowLoop& loop, const Settings& s) {
    FrameProfile::SetMeasuring(true);
    FrameProfile sum;
    int frames = 0;
    for (int i = 0; i < s.profileFrames && !loop.stopped(); ++i) {
        const long before = loop.framesPresented();
        loop.Frame();
        if (loop.framesPresented() == before) continue;
        sum.Add(loop.engine().System<GlRenderer>().profile());
        ++frames;
    }
    FrameProfile::SetMeasuring(false);
    std::printf("  per frame, over %d frames:\n%s", frames, sum.Describe(frames).c_str());
}

int FlightTest(const Settings& s, const std::shared_ptr<const GameContent>& content) {
    Scratch scratch;
    WindowLoop loop(Options(scratch, "FlightTest", 0));
    if (!Open(loop, content)) return 1;
    loop.Frames(60);  // shaders built, meshes uploaded, glyphs made
    Sampler sampler;
    sampler.Begin();
    for (int i = 0; i < s.frames && !loop.stopped(); ++i) Timed(loop, sampler);
    sampler.Print("FlightTest, uncapped");
    Profile(loop, s);
    loop.Shutdown();
    return 0;
}

// The demo pilot takes off from the Gameplay level; `during` runs after each
// frame once it is airborne and says when to stop.
int DemoFlight(const Scratch& scratch, int fpsCap, const std::shared_ptr<const GameContent>& content,
               double takeOffSeconds, const std::function<bool(WindowLoop&)>& during) {
    WindowLoop loop(Options(scratch, "Startup", fpsCap));
    if (!Open(loop, content)) return 1;
    AdSdk::SetHoldOpen(false);
    driver::Demo::Options run;
    run.wallSecondsLimit = 600;
    std::ostringstream quiet;
    const auto start = SteadyClock::now();
    bool stop = false;
    driver::Demo::Run(
        [&] {
            if (stop) {
                loop.engine().RequestQuit();
                return;
            }
            if (Seconds(start) < takeOffSeconds) {
                loop.Frame();
                return;
            }
            stop = during(loop) || loop.stopped();
        },
        quiet, run);
    loop.Shutdown();
    return 0;
}

// Taps a button the way a finger does, through its own handler; false when
// it is not on screen.
bool Tap(const char* path) {
    Entity* e = Entity::Find(path);
    Button* button = e && e->activeInHierarchy() ? e->GetComponent<Button>() : nullptr;
    if (!button) return false;
    button->onClick.Invoke();
    return true;
}

int GameplayFlight(const Settings& s, const std::shared_ptr<const GameContent>& content) {
    Scratch scratch;
    Sampler sampler;
    bool begun = false;
    bool storySeen = false;
    int settle = 60;
    const auto since = SteadyClock::now();
    int status = DemoFlight(scratch, 0, content, s.takeOffSeconds, [&](WindowLoop& loop) {
        // A player reads the level's story and taps OK as soon as it shows;
        // the pilot flies with it open. Measured once it has gone.
        Entity* story = Entity::Find("Gameplay/Panels/Story");
        const bool storyUp = story && story->activeInHierarchy();
        storySeen = storySeen || storyUp;
        if (storyUp) Tap("Gameplay/Panels/Story/OK");
        if (!begun && (storyUp || !storySeen) && Seconds(since) < 20) {
            loop.Frame();
            return false;
        }
        if (!begun && settle-- > 0) {
            loop.Frame();
            return false;
        }
        if (!begun) {
            begun = true;
            sampler.Begin();
        }
        Timed(loop, sampler);
        if (static_cast<int>(sampler.count()) < s.frames) return false;
        sampler.Print("Gameplay flight, uncapped");
        Profile(loop, s);
        return true;
    });
    return status;
}

int PausedLevel(const Settings& s, const std::shared_ptr<const GameContent>& content) {
    Scratch scratch;
    Sampler sampler;
    int phase = 0;  // 0 tap pause, 1 settle, 2 measure
    SteadyClock::time_point since;
    int status = DemoFlight(scratch, 60, content, s.takeOffSeconds, [&](WindowLoop& loop) {
        if (phase == 0) {
            // The pause button's own handler, as a tap on it runs (the pilot's
            // controls hold the pointer while it flies).
            if (!Tap("Gameplay/Hud/Pause")) {
                std::fprintf(stderr, "bench_window: no pause button on the Gameplay screen\n");
                return true;
            }
            phase = 1;
            since = SteadyClock::now();
        }
        if (phase == 1 && Seconds(since) > 2) {
            phase = 2;
            sampler.Begin();
        }
        Timed(loop, sampler);
        return phase == 2 && Seconds(since) > 2 + s.idleSeconds;
    });
    if (status == 0 && phase == 2)
        sampler.PrintIdle(Time::timeScale == 0 ? "Gameplay paused, cap 60" : "Gameplay NOT paused, cap 60");
    return status;
}

int IdleMenu(const Settings& s, const std::shared_ptr<const GameContent>& content) {
    Scratch scratch;
    WindowLoop loop(Options(scratch, "MainMenu", 60));
    if (!Open(loop, content)) return 1;
    const auto start = SteadyClock::now();
    while (Seconds(start) < 3 && !loop.stopped()) loop.Frame();  // the menu's opening moves
    Sampler sampler;
    sampler.Begin();
    const auto measured = SteadyClock::now();
    while (Seconds(measured) < s.idleSeconds && !loop.stopped()) Timed(loop, sampler);
    sampler.PrintIdle("MainMenu idle, cap 60");
    loop.Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--quick") {
            s.frames = 120;
            s.profileFrames = 10;
            s.idleSeconds = 3;
        } else if (a == "--frames" && hasValue) {
            s.frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--idle-seconds" && hasValue) {
            s.idleSeconds = std::max(1.0, std::atof(argv[++i]));
        } else if (a == "--only" && hasValue) {
            s.only = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bench_window [--quick] [--frames N] [--idle-seconds S] "
                         "[--only flight|gameplay|menu|pause]\n");
            return 2;
        }
    }
    Log::SetQuiet(true);
    const ContentLoader::Result loaded = ContentLoader::Load(DataDir::SourceTree());
    if (!loaded) {
        std::fprintf(stderr, "bench_window: the game data cannot be used:\n%s\n", loaded.Report().c_str());
        return 3;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("1280x720, rasteriser threads: %s\n", threads ? threads : "the game's choice");
    int status = 0;
    auto want = [&](const char* name) { return s.only.empty() || s.only == name; };
    if (want("flight")) status |= FlightTest(s, loaded.content);
    if (want("gameplay")) status |= GameplayFlight(s, loaded.content);
    if (want("menu")) status |= IdleMenu(s, loaded.content);
    if (want("pause")) status |= PausedLevel(s, loaded.content);
    return status;
}

// skyhop: the game. Picks the window or the headless loop, opens the log and
// the store, starts the first scene and runs a script, the demo or the game.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "content/ContentLoader.hpp"
#include "content/DataDir.hpp"
#include "driver/Demo.hpp"
#include "driver/Driver.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/DataPaths.hpp"
#include "platform/headless/HeadlessLoop.hpp"
#include "scenes/BuildList.hpp"
#include "services/AdSdk.hpp"
#if SKYHOP_HAS_WINDOW
#include "platform/window/ConfigPaths.hpp"
#include "platform/window/WindowLoop.hpp"
#endif

namespace {

// Exit status for a command line that parses but cannot be honoured here, such as an unknown start
// scene. Errors that CLI11 finds itself leave through CLI11_PARSE with that library's own codes.
constexpr int kUsageError = 2;
constexpr int kScreenshotFrames = 30;
constexpr int kBrokenGameData = 3;

// main fills this by position in one braced list, so the order of the fields is part of the
// contract. Swapping two neighbouring bools here would still compile and would silently exchange
// their flags.
struct WindowRun {
    std::string dataDir, startScene, screenshot;
    // The demo pilot flying in the window at normal speed, with pictures of
    // its moments in `shots` when set.
    bool demo = false;
    sky::driver::Demo::Options demoRun;
    std::string shots;
    bool offline = false, windowed = false, fullscreen = false, noVsync = false;
    int fps = 60;
    // -1 stands for "not given", which differs from 0: --frames 0 quits without running a frame,
    // while -1 lets the window run until it is closed.
    int frames = -1;
    std::shared_ptr<const sky::GameContent> content;
};

#if SKYHOP_HAS_WINDOW
// Runs one window session and returns the process's exit status. The watched demo comes first,
// then a screenshot, then a fixed number of frames, and otherwise it runs until quit; these four
// share the Shutdown at the end, which the two early failures skip.
int RunWindow(const WindowRun& run) {
    sky::WindowOptions options;
    // An empty path means the player's own save. A watched demo without --data-dir does not get
    // here empty, because main has already put the throwaway folder in its place.
    options.dataDir = run.dataDir.empty() ? sky::DefaultDataDir() : std::filesystem::path(run.dataDir);
    options.configDir = sky::DefaultConfigDir();
    options.startScene = run.startScene;
    options.offline = run.offline;
    // With neither flag the remembered choice applies. The parser refuses both flags together, so
    // the order of the tests settles nothing for a user.
    options.display = run.fullscreen ? sky::DisplayChoice::Fullscreen
                      : run.windowed ? sky::DisplayChoice::Windowed
                                     : sky::DisplayChoice::Remembered;
    options.fpsCap = run.fps;
    options.vsync = !run.noVsync;

    sky::WindowLoop::InstallStopSignals();
    sky::WindowLoop loop(options);
    if (!loop.Open()) {
        std::cerr << "skyhop: no window can be opened (the log says why); --headless runs without one\n";
        return 1;
    }
    if (!loop.Start(sky::BuildList(run.content))) {
        std::cerr << "skyhop: start scene \"" << run.startScene << "\" is not in the build list\n";
        return kUsageError;
    }
    // A player in the window closes a test advert with its button, as on a
    // phone; the watched demo's pilot does not, so there they close themselves.
    sky::AdSdk::SetHoldOpen(!run.demo);
    int status = 0;
    if (run.demo) {
        // run is const, so the limit and the hook go on a copy. The wall limit follows the game
        // limit with a minute to spare: 120 s of game time would allow 180 s of real time.
        sky::driver::Demo::Options demoRun = run.demoRun;
        // Watching takes as long as the flight does.
        demoRun.wallSecondsLimit = demoRun.gameSecondsLimit + 60;
        // The hook holds loop and run by reference; both outlive the Demo::Run call below, the
        // only user of this copy. Each moment's name becomes a file name, so "crash" is written as
        // crash.png in the folder.
        if (!run.shots.empty())
            demoRun.moment = [&](const std::string& what) {
                const std::filesystem::path file = std::filesystem::path(run.shots) / (what + ".png");
                loop.RequestScreenshot(file);
                std::cout << "Screenshot " << file.string() << "\n";
            };
        status = sky::driver::Demo::Run([&loop] { loop.Frame(); }, std::cout, demoRun);
    } else if (!run.screenshot.empty()) {
        // Settles the count to at least one, since a picture needs a frame: 12 stays 12, 0 becomes
        // 1, and -1 (no --frames) becomes 30.
        const int frames = run.frames >= 1 ? run.frames : (run.frames == 0 ? 1 : kScreenshotFrames);
        // All frames but the last run first, because the request must be in place before the frame
        // it captures. For 30 that is 29 plain frames, then the request, then the 30th; for 1 it
        // is Frames(0) and a single captured frame.
        loop.Frames(frames - 1);
        loop.RequestScreenshot(run.screenshot);
        loop.Frame();
        if (loop.screenshotWritten()) {
            // Counted from the start scene's first frame, as --frames counts.
            std::cout << "Screenshot " << run.screenshot << " after " << frames << " frames (" << loop.videoDriver()
                      << " video)\n";
        } else {
            std::cerr << "skyhop: the screenshot " << run.screenshot << " was not written\n";
            status = 1;
        }
    } else if (run.frames >= 0) {
        loop.Frames(run.frames);
    } else {
        loop.RunUntilQuit();
    }
    // Runs after a failed demo or screenshot too, so those also end in an orderly way. The stop
    // signal is read only afterwards, which lets one that arrives during shutdown count as well.
    loop.Shutdown();
    // A player's Ctrl+C or a desktop's SIGTERM is a clean quit (saved), even mid-demo.
    if (sky::WindowLoop::stopSignal()) status = 0;
    return status;
}
#endif

}  // namespace

// Parses, answers the two query flags, picks the save folder, opens the log, loads the data and
// only then starts a loop. Each step relies on the ones before it: the load reports its faults to
// the log, and both loops need the loaded content.
int main(int argc, char** argv) {
    CLI::App cli{"Skyhop: an arcade airplane game.", "skyhop"};
    bool headless = false, demo = false, offline = false, hasWindowBuild = false;
    bool windowed = false, fullscreen = false, verbose = false, listCommands = false, noVsync = false, watch = false;
    std::string script, startScene = "Startup", screenshot, shots;
    std::string dataDir, gameData;
    // CLI11 writes straight into these variables, so a value set here is the default whenever its
    // option is absent.
    double frameTime = 1.0 / 60.0;
    int frames = -1, fps = 60;

    auto* headlessOpt = cli.add_flag("--headless", headless, "Run without a window or sound device, on a simulated clock");
    auto* scriptOpt = cli.add_option("--script", script, "Run the automation commands in FILE (with --headless)")
                          ->check(CLI::ExistingFile)
                          ->option_text("FILE");
    cli.add_option("--start-scene", startScene, "The first scene to load")->capture_default_str()->option_text("NAME");
    // The lower bound keeps out zero, with which the simulated clock would never advance.
    cli.add_option("--frame-time", frameTime, "Seconds of simulated time per headless frame (default 1/60)")
        ->check(CLI::Range(1e-4, 1.0))
        ->option_text("S");
    cli.add_option("--data-dir", dataDir, "Where the saved game lives (default $XDG_DATA_HOME/skyhop; the demo's is a throwaway one)")
        ->option_text("DIR");
    cli.add_option("--game-data", gameData,
                   "Read the game's data files (world, planes, levels) from DIR (default $SKYHOP_DATA_DIR, else the "
                   "installed ones)")
        ->option_text("DIR");
    cli.add_flag("--offline", offline, "Start with no internet connection");
    auto* demoOpt = cli.add_flag("--demo", demo, "The demo pilot flies a level headless and prints the outcome");
    sky::driver::Demo::Options demoRun;
    // The demo's options bind to fields of demoRun itself, so the headless and the watched demo
    // receive the same settings without further copying.
    auto* modeOpt = cli.add_option("--mode", demoRun.mode, "With --demo: the game mode, 1 Flight_Sim, 2 Crash_Sim, 3 Free_Mode (default 1)")
                        ->check(CLI::Range(1, 3))
                        ->option_text("M");
    auto* levelOpt = cli.add_option("--level", demoRun.level, "With --demo: the level of that mode (default 1)")
                         ->check(CLI::Range(1, 10))
                         ->option_text("N");
    auto* missionOpt = cli.add_option("--mission", demoRun.mission,
                                      "With --demo: fly mission N of the mission flow (the scene LevelN) instead of a level")
                           ->check(CLI::Range(1, 30))
                           ->option_text("N");
    // excludes returns the option it was called on, so the chain bars --mission from both others.
    // CLI11 applies an exclusion both ways, whichever option comes first on the command line.
    missionOpt->excludes(modeOpt)->excludes(levelOpt);
    auto* traceOpt = cli.add_flag("--demo-trace", demoRun.trace, "With --demo: print the pilot's progress as it flies");
    auto* watchOpt = cli.add_flag("--watch", watch, "With --demo: fly it in the window at normal speed");
    auto* shotsOpt = cli.add_option("--shots", shots,
                                    "With --watch: write DIR/airborne.png six seconds after take-off, DIR/crash.png "
                                    "2.5 s after a crash and DIR/outcome.png 3.5 s after the outcome panel shows")
                         ->option_text("DIR");
    auto* framesOpt = cli.add_option("--frames", frames, "Run N frames, then quit")->check(CLI::NonNegativeNumber)->option_text("N");
    cli.add_flag("--has-window-build", hasWindowBuild, "Exit 0 when this build can open a window, else 1");
    auto* windowedOpt = cli.add_flag("--windowed", windowed, "Open in a window");
    auto* fullscreenOpt = cli.add_flag("--fullscreen", fullscreen, "Open full screen")->excludes(windowedOpt);
    auto* fpsOpt = cli.add_option("--fps", fps, "Frame cap of the window (default 60; 0: none)")
                       ->check(CLI::Range(0, 1000))
                       ->option_text("N");
    auto* vsyncOpt = cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh (with --fps 0: for measuring)");
    auto* screenshotOpt = cli.add_option("--screenshot", screenshot,
                                         "Render the --frames N frames (default 30) in the window, write the last to FILE "
                                         "(PNG) and quit; works without a display")
                              ->option_text("FILE");
    cli.add_flag("--verbose", verbose, "Echo every log line and every script command");
    cli.add_flag("--list-commands", listCommands, "List the automation commands and exit");
    // A script decides for itself when it is over, so a frame count beside it would be a second,
    // conflicting end.
    scriptOpt->excludes(demoOpt)->excludes(framesOpt);
    for (CLI::Option* demoOnly : {modeOpt, levelOpt, missionOpt, traceOpt, watchOpt}) demoOnly->needs(demoOpt);
    // Needs are followed step by step: --shots asks for --watch, which in turn asks for --demo, so
    // naming --shots alone is refused.
    shotsOpt->needs(watchOpt);
    watchOpt->excludes(headlessOpt);
    demoOpt->excludes(framesOpt);
    // --script is barred here as well as --headless, because a script runs headless even without
    // that flag and these options would have no window to act on.
    for (CLI::Option* windowOnly : {windowedOpt, fullscreenOpt, fpsOpt, vsyncOpt, screenshotOpt})
        windowOnly->excludes(headlessOpt)->excludes(scriptOpt);
    // A watched demo runs in the window, so its flight can be measured uncapped.
    for (CLI::Option* notDemo : {windowedOpt, fullscreenOpt, screenshotOpt}) notDemo->excludes(demoOpt);
    cli.footer(
        "Without --headless (and without --script or --demo) the game opens a window; with no display it renders "
        "off screen.\n"
        "F11 or Alt+Enter toggles full screen and the choice is remembered; --windowed and --fullscreen hold for one run.\n"
        "Controls and the window choice live in $XDG_CONFIG_HOME/skyhop (default ~/.config/skyhop).\n"
        "Scripts for --script hold one automation command per line; --list-commands lists them.");
    // This macro returns from main on a parse error and also after printing --help. Everything
    // below can therefore count on the ranges and exclusions set above.
    CLI11_PARSE(cli, argc, argv);

    // Checked by hand because the rule depends on three options: pacing is fine without a demo and
    // fine with a watched one. count() is used rather than the value, since an explicit --fps 60
    // equals the default.
    if (demo && !watch && (fpsOpt->count() > 0 || vsyncOpt->count() > 0)) {
        std::cerr << "skyhop: --fps and --no-vsync pace the window; with --demo they need --watch\n";
        return kUsageError;
    }
    // The exit status is the answer, for use in shell scripts. It is given before any log, save or
    // data file is touched.
    if (hasWindowBuild) {
#if SKYHOP_HAS_WINDOW
        std::puts("This build opens a window.");
        return 0;
#else
        std::puts("This build has no window.");
        return 1;
#endif
    }
    if (listCommands) {
        std::cout << "Automation commands (one per line; # starts a comment line):\n" << sky::driver::Driver::CommandHelp();
        return 0;
    }
    // Scripts and the demo are automation: they always run on the simulated clock.
    const bool wantWindow = (!headless && script.empty() && !demo) || watch;
#if !SKYHOP_HAS_WINDOW
    // A picture cannot be made without the window code, so this is an error, whereas a plain start
    // merely falls back to the headless loop below.
    if (!screenshot.empty()) {
        std::cerr << "skyhop: this build has no window, and --screenshot needs one\n";
        return kUsageError;
    }
    if (wantWindow) std::cerr << "This build has no window; running headless.\n";
#endif

    // The demo flies in a save of its own unless told where: the pilot's
    // flight must not spend or earn in the player's.
    std::optional<sky::driver::Demo::ThrowawaySave> demoSave;
    // demoSave is declared outside this block, ahead of both loops, so the throwaway save outlives
    // whichever one uses it. An explicit --data-dir leaves it empty.
    if (demo && dataDir.empty()) {
        try {
            demoSave.emplace();
        } catch (const std::runtime_error& e) {
            std::cerr << "skyhop: " << e.what() << "\n";
            return 1;
        }
        dataDir = demoSave->path().string();
    }

    sky::Log::SetEcho(verbose);
    if (!sky::Log::OpenFile(sky::DefaultStateDir()))
        std::cerr << "skyhop: cannot write the log folder " << sky::DefaultStateDir() << "; logging to the terminal only\n";

    // Every data file is read and checked once, here, before any window
    // opens: a broken one stops the game with all its faults listed, rather
    // than when a player first opens a level.
    const sky::DataDir data = sky::DataDir::Find(gameData);
    const sky::ContentLoader::Result loaded = sky::ContentLoader::Load(data);
    if (!loaded) {
        // One report, to the terminal and the log file alike.
        sky::Log::Error("the game data in {} cannot be used; mend these and start again:\n{}", data.root().string(),
                        loaded.Report());
        sky::Log::CloseFile();
        return kBrokenGameData;
    }

#if SKYHOP_HAS_WINDOW
    if (wantWindow) {
        // The demo field receives watch, not demo: an unwatched demo never wants a window, so in
        // here the two mean the same.
        WindowRun run{dataDir, startScene, screenshot, watch, demoRun, shots, offline, windowed, fullscreen, noVsync, fps, frames, loaded.content};
        // The loop is local to RunWindow and is gone by the time this returns, so the log stays
        // open through its teardown.
        int status = RunWindow(run);
        sky::Log::CloseFile();
        return status;
    }
#else
    (void)wantWindow;
    (void)fps;
    (void)noVsync;
#endif

    sky::HeadlessOptions options;
    options.frameTime = frameTime;
    options.dataDir = dataDir.empty() ? sky::DefaultDataDir() : std::filesystem::path(dataDir);
    options.startScene = startScene;
    options.offline = offline;

    // status lives outside the block below so that it survives it. The block destroys the loop
    // before CloseFile, so anything logged during teardown can still reach the file.
    int status = 0;
    {
        sky::HeadlessLoop::InstallStopSignals();
        sky::HeadlessLoop loop(options);
        if (!loop.Start(sky::BuildList(loaded.content))) {
            std::cerr << "skyhop: start scene \"" << startScene << "\" is not in the build list\n";
            return kUsageError;
        }
        // The driver and the demo take this callback and decide themselves when the next frame
        // runs. It refers to loop, so it must not be used outside this block.
        auto frame = [&loop] { loop.Frame(); };
        if (!script.empty()) {
            sky::driver::Driver driver(frame, std::cout, std::cerr);
            driver.echo = verbose;
            // Hands over the function itself, not its present value, so the driver can ask again
            // while the script runs and notice a signal that comes later.
            driver.stopRequested = &sky::HeadlessLoop::stopRequested;
            status = driver.RunFile(script);
        } else if (demo) {
            status = sky::driver::Demo::Run(frame, std::cout, demoRun);
        } else if (frames >= 0) {
            loop.Frames(frames);
        } else {
            loop.RunUntilQuit();
        }
        loop.Shutdown();
        // Saved, but a script or demo cut short did not pass: the signal's own status says so.
        if (sky::HeadlessLoop::stopSignal()) status = 128 + sky::HeadlessLoop::stopSignal();
    }
    sky::Log::CloseFile();
    // After a signal this is 128 plus its number, as shells report it: 130 for SIGINT (2) and 143
    // for SIGTERM (15). The window path returns 0 in the same case.
    return status;
}

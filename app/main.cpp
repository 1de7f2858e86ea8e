// skyhop: the game. Picks the window or the headless loop, opens the log and
// the store, starts the first scene and runs a script, the demo or the game.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <iostream>

#include "driver/Demo.hpp"
#include "driver/Driver.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/DataPaths.hpp"
#include "platform/headless/HeadlessLoop.hpp"
#include "scenes/BuildList.hpp"

namespace {

constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Skyhop: an arcade airplane game.", "skyhop"};
    bool headless = false, demo = false, offline = false, hasWindowBuild = false;
    bool windowed = false, fullscreen = false, verbose = false, listCommands = false;
    std::string script, startScene = "Startup";
    std::string dataDir;
    double frameTime = 1.0 / 60.0;
    int frames = -1;

    cli.add_flag("--headless", headless, "Run without a window or sound device, on a simulated clock");
    auto* scriptOpt = cli.add_option("--script", script, "Run the automation commands in FILE (with --headless)")
                          ->check(CLI::ExistingFile)
                          ->option_text("FILE");
    cli.add_option("--start-scene", startScene, "The first scene to load")->capture_default_str()->option_text("NAME");
    cli.add_option("--frame-time", frameTime, "Seconds of simulated time per headless frame (default 1/60)")
        ->check(CLI::Range(1e-4, 1.0))
        ->option_text("S");
    cli.add_option("--data-dir", dataDir, "Where the saved game lives (default $XDG_DATA_HOME/skyhop)")
        ->option_text("DIR");
    cli.add_flag("--offline", offline, "Start with no internet connection");
    auto* demoOpt = cli.add_flag("--demo", demo, "Run the demo headless and print what happened");
    auto* framesOpt = cli.add_option("--frames", frames, "Run N frames, then quit")->check(CLI::NonNegativeNumber)->option_text("N");
    cli.add_flag("--has-window-build", hasWindowBuild, "Exit 0 when this build can open a window, else 1");
    auto* windowedOpt = cli.add_flag("--windowed", windowed, "Open in a window");
    cli.add_flag("--fullscreen", fullscreen, "Open full screen")->excludes(windowedOpt);
    cli.add_flag("--verbose", verbose, "Echo every log line and every script command");
    cli.add_flag("--list-commands", listCommands, "List the automation commands and exit");
    scriptOpt->excludes(demoOpt)->excludes(framesOpt);
    demoOpt->excludes(framesOpt);
    cli.footer("Scripts for --script hold one automation command per line; --list-commands lists them.");
    CLI11_PARSE(cli, argc, argv);

    if (hasWindowBuild) {
        std::puts("This build has no window yet.");
        return 1;
    }
    if (listCommands) {
        std::cout << "Automation commands (one per line; # starts a comment line):\n" << sky::driver::Driver::CommandHelp();
        return 0;
    }
    if (!headless) std::cerr << "The window build is not there yet; running headless.\n";

    sky::Log::SetEcho(verbose);
    if (!sky::Log::OpenFile(sky::DefaultStateDir()))
        std::cerr << "skyhop: cannot write the log folder " << sky::DefaultStateDir() << "; logging to the terminal only\n";

    sky::HeadlessOptions options;
    options.frameTime = frameTime;
    options.dataDir = dataDir.empty() ? sky::DefaultDataDir() : std::filesystem::path(dataDir);
    options.startScene = startScene;
    options.offline = offline;

    int status = 0;
    {
        sky::HeadlessLoop::InstallStopSignals();
        sky::HeadlessLoop loop(options);
        if (!loop.Start(sky::BuildList())) {
            std::cerr << "skyhop: start scene \"" << startScene << "\" is not in the build list\n";
            return kUsageError;
        }
        auto frame = [&loop] { loop.Frame(); };
        if (!script.empty()) {
            sky::driver::Driver driver(frame, std::cout, std::cerr);
            driver.echo = verbose;
            status = driver.RunFile(script);
        } else if (demo) {
            status = sky::driver::Demo::Run(frame, std::cout);
        } else if (frames >= 0) {
            loop.Frames(frames);
        } else {
            loop.RunUntilQuit();
        }
        loop.Shutdown();
    }
    sky::Log::CloseFile();
    return status;
}

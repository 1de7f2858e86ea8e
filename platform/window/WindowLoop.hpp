#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"

namespace sky {

class Engine;
class SettingsStore;

enum class DisplayChoice { Remembered, Windowed, Fullscreen };

struct WindowOptions {
    std::filesystem::path dataDir;    // where the store lives
    std::filesystem::path configDir;  // controls.json and window.json
    std::string startScene = "Startup";
    bool offline = false;
    // A choice on the command line holds for this run; F11 and Alt+Enter
    // change the remembered one.
    DisplayChoice display = DisplayChoice::Remembered;
    int fpsCap = 60;  // 0: no cap
    bool vsync = true;
    int width = 1280;
    int height = 720;
};

// The game in a desktop window: SDL events, a GL 3.3 core context, the
// renderer, the sound output and the gamepads around the engine frame on
// the real clock, paced to the frame cap.
//
// With no display it renders through SDL's off-screen driver, so frames and
// screenshots work on any machine. Focus loss and minimising pause the game
// as going to the background does on a phone; closing the window, SIGINT
// and SIGTERM end the loop so Shutdown() still tells the game and saves.
class WindowLoop {
public:
    explicit WindowLoop(WindowOptions options);
    ~WindowLoop();  // Shutdown() if not done yet
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Opens the window and everything around it; false after an error line
    // when no window with a GL 3.3 context can be had at all.
    bool Open();
    // Installs the build list and loads the start scene; false (after an
    // error line naming the scene and the build list) when it does not exist.
    bool Start(std::vector<SceneEntry> buildList);

    // One paced frame: events, controls, the engine frame, the swap.
    void Frame();
    void Frames(int n);
    // Until the game quits, the window closes or a stop signal arrives.
    void RunUntilQuit();
    bool stopped() const;

    // Writes the next frame, as drawn, to a PNG.
    void RequestScreenshot(std::filesystem::path file);
    // The last requested screenshot was written.
    bool screenshotWritten() const;

    // Tells every component the application quits, then saves the store.
    void Shutdown();

    Engine& engine();
    SettingsStore& store();
    long framesRun() const;
    // Frames drawn and shown; a frame with nothing new to show is neither.
    long framesPresented() const;
    const std::string& videoDriver() const;
    bool fullscreen() const;
    // Switches between full screen and a window; false (and a log line)
    // when full screen cannot be set, which leaves the window as it was.
    bool SetFullscreen(bool on);

    // SIGINT and SIGTERM end the loop cleanly, and make the next Frame ask
    // the engine to quit instead of running; a second signal ends at once.
    static void InstallStopSignals();
    // The signal that asked to stop, or 0.
    static int stopSignal();

private:
    struct Impl;
    static void Pace(Impl& s);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky

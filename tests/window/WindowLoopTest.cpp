// The window loop through SDL itself, on the off-screen video driver (a real
// GL context, no display needed): events pushed into SDL's queue and a
// virtual gamepad plugged in and out must reach the game as they would from
// a player.
#include "platform/window/WindowLoop.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/input/Input.hpp"

namespace sky {
namespace {

// Lifecycle callbacks in the order they came. The list lives outside the component, so a test can
// still read "quit" after Shutdown, and SetUp clears it because it outlasts each test.
std::vector<std::string> gSeen;

class AppProbe : public Component {
public:
    void OnApplicationPause(bool paused) override { gSeen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { gSeen.push_back("quit"); }
};

// The GL driver keeps some memory in its globals and SDL unloads it on quit;
// pinned, those globals stay visible to the leak checker of the sanitizer
// build, which would otherwise report the driver's memory as ours.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD gets a
            // handle only to what is already loaded, and RTLD_NODELETE keeps that library mapped
            // after its last dlclose, so the handle itself need not be kept.
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own directory and a captured log. The fixture owns the loop, so TearDown
// destroys it even when an ASSERT leaves the test early.
class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same on every machine, with or without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The last argument 0 keeps a sound driver already chosen in the environment, unlike the
        // two variables set with 1. TearDown therefore leaves this one alone.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // An off-screen window never has the focus, and SDL keeps pad events
        // from windows without it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        gSeen.clear();
        // Process id and test name keep parallel runs apart. A directory left by an earlier
        // process with the same id is removed before use.
        dir = std::filesystem::temp_directory_path() /
              ("skyhop-window-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        Log::SetQuiet(true);
    }
    void TearDown() override {
        // The loop goes before its directory, so no file it may hold open there is deleted beneath
        // it.
        loop.reset();
        Log::SetQuiet(false);
        std::filesystem::remove_all(dir);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    }

    // May be called again within a test: the directories stay the same, so the next loop finds
    // what the last one saved. It checks with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    WindowLoop& OpenLoop(DisplayChoice display = DisplayChoice::Remembered) {
        WindowOptions options;
        options.dataDir = dir / "data";
        options.configDir = dir / "config";
        options.display = display;
        options.startScene = "Probe";
        options.fpsCap = 0;  // tests need no pacing
        options.vsync = false;
        // The new loop is built before the assignment destroys an old one. A test that opens a
        // second loop resets the first beforehand, or two would be alive at once.
        loop = std::make_unique<WindowLoop>(options);
        EXPECT_TRUE(loop->Open());
        // Pinning comes after Open, since only libraries loaded by then can be found.
        PinLoadedLibraries();
        EXPECT_TRUE(loop->Start({{"Probe", [](Scene&) { Entity::Create("Probe")->AddComponent<AppProbe>(); }}}));
        return *loop;
    }

    // Only the key code and modifiers are filled in; the scancode stays zero. The event waits in
    // SDL's queue until the next Frame.
    static void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    std::filesystem::path dir;
    LogCapture log;
    std::unique_ptr<WindowLoop> loop;
};

TEST_F(WindowLoopTest, Open_GivesTheScreenItsDrawableSizeAndWritesTheControls) {
    WindowLoop& w = OpenLoop();
    EXPECT_EQ(w.videoDriver(), "offscreen");
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_TRUE(std::filesystem::exists(dir / "config" / "controls.json"));
    // One line says what the game runs without.
    EXPECT_EQ(log.Count("Running without"), 1);
    EXPECT_TRUE(log.Contains("a display (rendering off screen)"));
}

TEST_F(WindowLoopTest, KeysMouseAndFocus_ReachTheGame) {
    WindowLoop& w = OpenLoop();
    PushKey(SDLK_t, true);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    SDL_PushEvent(&click);
    w.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
    EXPECT_TRUE(VirtualInput::GetControlKeyDown("TurnOn"));
    ASSERT_EQ(Input::pointers().size(), 1u);
    // SDL counts y from the top, the game from the bottom, and the pointer sits at the pixel's
    // centre: x = 10 + 0.5 and y = 720 - 20 - 0.5 = 699.5.
    EXPECT_EQ(Input::pointers()[0].position, Vector2(10.5f, 699.5f));

    // Going to the background pauses the game and lets go of what was held.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    w.Frame();
    EXPECT_EQ(gSeen, std::vector<std::string>{"pause"});
    EXPECT_TRUE(VirtualInput::GetControlKeyUp("TurnOn"));
    EXPECT_TRUE(Input::pointers().empty());
    // Minimising a game that is already paused must not report a second pause, and regaining the
    // focus alone must not resume it: both conditions have to clear first.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    w.Frame();
    EXPECT_EQ(gSeen, std::vector<std::string>{"pause"});  // still minimised
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    w.Frame();
    EXPECT_EQ(gSeen, (std::vector<std::string>{"pause", "resume"}));

    EXPECT_FALSE(w.stopped());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    w.Frame();
    EXPECT_TRUE(w.stopped());
    w.Shutdown();
    EXPECT_EQ(gSeen.back(), "quit");
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.db"));
}

TEST_F(WindowLoopTest, FullscreenToggle_IsTheWindowsOwnAndRemembered) {
    {
        // This reference dies with the inner block, before the reset below destroys the loop it
        // refers to.
        WindowLoop& w = OpenLoop();
        ASSERT_FALSE(w.fullscreen());
        PushKey(SDLK_F11, true);
        w.Frame();
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::F11));  // the game never sees the shortcut
        ASSERT_TRUE(w.fullscreen());
        EXPECT_NE(ReadFile(dir / "config" / "window.json").find("\"fullscreen\": true"), std::string::npos);
        PushKey(SDLK_RETURN, true, KMOD_LALT);
        w.Frame();
        EXPECT_FALSE(w.fullscreen());
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
        // The third toggle (on, off, on) leaves full screen as the last choice for the next loop
        // to find.
        PushKey(SDLK_F11, true);
        w.Frame();
        w.Shutdown();
    }
    loop.reset();
    EXPECT_TRUE(OpenLoop().fullscreen());  // remembered
    loop.reset();
    EXPECT_FALSE(OpenLoop(DisplayChoice::Windowed).fullscreen());  // the command line wins for one run ...
    loop.reset();
    EXPECT_TRUE(OpenLoop().fullscreen());  // ... and changes nothing kept
}

TEST_F(WindowLoopTest, Resize_ReachesTheScreenAndTheFrame) {
    WindowLoop& w = OpenLoop();
    // The window is reached through the GL context current on this thread, which Open made.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 800, 600);
    w.Frame();
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    const std::filesystem::path shot = dir / "small.png";
    w.RequestScreenshot(shot);
    w.Frame();
    int width = 0, height = 0, n = 0;
    // Reads only the picture's header, which is enough for its size.
    ASSERT_TRUE(stbi_info(shot.c_str(), &width, &height, &n));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

// The sleep setting takes effect during a frame, so every change is followed by one before SDL is
// asked.
TEST_F(WindowLoopTest, NeverSleep_HoldsOffTheScreenSaver) {
    WindowLoop& w = OpenLoop();
    w.Frame();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);  // the system's own setting
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    w.Frame();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
    w.Frame();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
}

// A global, because SDL takes the rumble callback as a plain function pointer and such a lambda
// cannot capture. Calls with both strengths at zero, which stop the motor, are not counted.
int gRumbles = 0;

TEST_F(WindowLoopTest, Gamepad_PluggedInDuringPlayDrivesTheGameAndRumbles) {
    WindowLoop& w = OpenLoop();
    w.Frame();
    ASSERT_EQ(w.engine().quitRequested(), false);

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    desc.Rumble = [](void*, Uint16 low, Uint16 high) {
        if (low > 0 || high > 0) ++gRumbles;
        return 0;
    };
    gRumbles = 0;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle, needed to set buttons and axes; it is closed before the pad is
    // detached.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    w.Frame();
    EXPECT_TRUE(log.Contains("Gamepad connected: Test Pad (with rumble)"));

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);  // pushed up
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    // The values set above are only stored until SDL next updates its joysticks; two frames leave
    // room for the resulting events to reach the input.
    w.Frame();
    w.Frame();
    EXPECT_TRUE(VirtualInput::GetControlKey("Brake"));
    // Both axes at full give a length of 1.414, which is brought back to 1, so each becomes 1 /
    // 1.414 = 0.7071. SDL's y axis points down, hence its minimum reads as a positive Vertical.
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.7071f, 0.01f);  // a full diagonal
    EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), 0.7071f, 0.01f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Throttle"), 1.0f);

    Device::Vibrate();
    EXPECT_EQ(gRumbles, 1);
    EXPECT_EQ(Device::vibrationCount(), 1);

    SDL_JoystickClose(stick);
    // The pad goes while its button, stick and trigger are still held, so the checks below show
    // that unplugging releases them.
    SDL_JoystickDetachVirtual(index);
    w.Frame();
    w.Frame();
    EXPECT_TRUE(log.Contains("Gamepad disconnected: Test Pad"));
    EXPECT_FALSE(VirtualInput::GetControlKey("Brake"));
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
    EXPECT_EQ(VirtualInput::GetAxis("Throttle"), 0);
}

TEST_F(WindowLoopTest, Screenshot_WritesTheFrameAsDrawn) {
    WindowLoop& w = OpenLoop();
    // The "shots" directory does not exist yet, so writing the picture has to create it.
    const std::filesystem::path shot = dir / "shots" / "frame.png";
    w.RequestScreenshot(shot);
    w.Frame();
    ASSERT_TRUE(w.screenshotWritten());
    int width = 0, height = 0, n = 0;
    // Decodes the whole file, so a broken picture fails here and not only a missing one.
    unsigned char* px = stbi_load(shot.c_str(), &width, &height, &n, 3);
    ASSERT_NE(px, nullptr);
    stbi_image_free(px);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    w.Frame();
    EXPECT_TRUE(w.screenshotWritten());  // one request, one picture
}

TEST_F(WindowLoopTest, Rest_AStillPictureIsShownOnceUntilSomethingChangesIt) {
    WindowLoop& w = OpenLoop();
    // The first frames draw the new scene; the counters are read once the picture has come to
    // rest.
    w.Frames(3);
    const long shown = w.framesPresented();
    const long run = w.framesRun();
    w.Frames(5);
    EXPECT_EQ(w.framesRun(), run + 5) << "the game goes on";
    EXPECT_EQ(w.framesPresented(), shown) << "but nothing new is drawn or swapped";

    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    w.Frame();
    EXPECT_EQ(w.framesPresented(), shown + 1) << "an exposed window is drawn again";
    w.RequestScreenshot(dir / "shots" / "still.png");
    w.Frame();
    EXPECT_TRUE(w.screenshotWritten()) << "a screenshot draws even a still picture";
    EXPECT_EQ(w.framesPresented(), shown + 2);

    // Adding the camera and its first move fall into the same frame, so the three passes add three
    // pictures: shown + 2 becomes shown + 5.
    auto* camera = Entity::Create("Camera")->AddComponent<Camera>();
    for (int i = 1; i <= 3; ++i) {
        camera->transform().SetPosition({static_cast<float>(i), 0, 0});
        w.Frame();
    }
    EXPECT_EQ(w.framesPresented(), shown + 5) << "a moving camera is drawn every frame";
    w.Frames(2);
    EXPECT_EQ(w.framesPresented(), shown + 5) << "and rests again when it stops";
}

}  // namespace
}  // namespace sky

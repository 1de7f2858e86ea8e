#include "platform/window/WindowLoop.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <system_error>
#include <thread>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"
#include "platform/headless/StopSignal.hpp"
#include "platform/window/ControlBindings.hpp"
#include "platform/window/ControlMapper.hpp"
#include "platform/window/FramePacer.hpp"
#include "platform/window/PointerMapper.hpp"
#include "platform/window/WindowSettings.hpp"
#include "render/GlRenderer.hpp"
#include "render/Screenshot.hpp"
#include "platform/window/detail/NetworkProbe.hpp"
#include "platform/window/detail/SdlTranslate.hpp"

#if SKYHOP_HAS_OPENAL
#include "platform/openal/OpenAlBackend.hpp"
#endif

namespace sky {
namespace {

// The most threads the software rasteriser is asked for (never more than
// the machine's cores), unless the player set LP_NUM_THREADS.
constexpr unsigned kRasteriserThreads = 8;

// A minimised or hidden window draws nothing anyone sees; a few frames a
// second keep timers and sound going without using the machine.
constexpr int kBackgroundFps = 10;
// What a phone's short buzz feels like on a pad.
constexpr Uint16 kRumbleStrength = 0xC000;
constexpr Uint32 kRumbleMs = 400;

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

struct WindowLoop::Impl {
    WindowOptions options;
    std::shared_ptr<RealClock> clock = std::make_shared<RealClock>();
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Engine> engine;

    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    SDL_Haptic* haptic = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::string videoDriver;
    GlRenderer* renderer = nullptr;  // owned by the engine

    ControlMapper controls;
    PointerMapper pointers;
    FramePacer pacer;
    bool fullscreen = false;
    bool focused = true;
    bool minimised = false;
    bool paused = false;
    bool closeRequested = false;
    bool screenSaverHeld = false;
    bool shutDown = false;
    long frames = 0;
    long presented = 0;
    double firstFrameAt = 0;

    std::filesystem::path screenshotFile;
    bool screenshotPending = false;
    bool screenshotOk = false;

    std::filesystem::path WindowFile() const { return options.configDir / "window.json"; }

    void RefreshSize();
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID id);
    void HandleEvent(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& k, bool down);
    void UpdatePause();
    void UpdateScreenSaver();
    void Rumble();
    bool ApplyFullscreen(bool on);
    void ToggleFullscreen();
    void Close();
};

void WindowLoop::Impl::RefreshSize() {
    if (!window) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // HiDPI: the drawable has more pixels than the window has points; the
    // interface is laid out in pixels and scaled by the canvas.
    float scale = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    float dpi = 96.0f * scale;
    float hdpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), nullptr, &hdpi, nullptr) == 0 && hdpi > 0) dpi = hdpi;
    Screen::SetSize(pw, ph, dpi);
    if (renderer) renderer->SetDrawableSize(pw, ph);
    pointers.SetSizes(Vector2(static_cast<float>(w), static_cast<float>(h)),
                      Vector2(static_cast<float>(pw), static_cast<float>(ph)));
}

void WindowLoop::Impl::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("Gamepad {} cannot be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads.count(id)) {
        SDL_GameControllerClose(pad);  // the same pad announced twice
        return;
    }
    pads[id] = pad;
    controls.PadAdded(id);
    const char* name = SDL_GameControllerName(pad);
    Log::Info("Gamepad connected: {}{}", name ? name : "unnamed pad",
              SDL_GameControllerHasRumble(pad) ? " (with rumble)" : "");
}

void WindowLoop::Impl::ClosePad(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    const char* name = SDL_GameControllerName(it->second);
    Log::Info("Gamepad disconnected: {}", name ? name : "unnamed pad");
    SDL_GameControllerClose(it->second);
    pads.erase(it);
    controls.PadRemoved(id);
}

void WindowLoop::Impl::Rumble() {
    for (auto& [id, pad] : pads)
        if (SDL_GameControllerHasRumble(pad)) SDL_GameControllerRumble(pad, kRumbleStrength, kRumbleStrength, kRumbleMs);
    if (haptic) SDL_HapticRumblePlay(haptic, 0.75f, kRumbleMs);
}

bool WindowLoop::Impl::ApplyFullscreen(bool on) {
    if (!window) return false;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        if (on) Log::Warning("Full screen is not available here ({}); staying in a window", SDL_GetError());
        else Log::Warning("Cannot leave full screen: {}", SDL_GetError());
        return false;
    }
    fullscreen = on;
    RefreshSize();
    return true;
}

void WindowLoop::Impl::ToggleFullscreen() {
    if (!ApplyFullscreen(!fullscreen)) return;
    Log::Info(fullscreen ? "Full screen" : "Windowed");
    WindowSettings{fullscreen}.Save(WindowFile());
}

void WindowLoop::Impl::HandleKey(const SDL_KeyboardEvent& k, bool down) {
    if (k.repeat) return;
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    const bool toggle = k.keysym.sym == SDLK_F11 || (alt && (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER));
    if (toggle) {
        // The window's own shortcut: the game never sees it.
        if (down) ToggleFullscreen();
        return;
    }
    KeyCode key = detail::KeyFromSdl(k.keysym.sym);
    if (key != KeyCode::None) controls.KeyChanged(key, down);
}

void WindowLoop::Impl::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: closeRequested = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    // Keys and buttons released elsewhere would stay held.
                    controls.ReleaseAll();
                    pointers.ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimised = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimised = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefreshSize(); break;
                case SDL_WINDOWEVENT_CLOSE: closeRequested = true; break;
                case SDL_WINDOWEVENT_EXPOSED: if (renderer) renderer->RequestRedraw(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: HandleKey(e.key, true); break;
        case SDL_KEYUP: HandleKey(e.key, false); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointers.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                                 static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointers.MouseMoved(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN: pointers.FingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
        case SDL_FINGERMOTION: pointers.FingerMoved(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
        case SDL_FINGERUP: pointers.FingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
        case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = detail::PadButtonFromSdl(e.cbutton.button))
                controls.PadButtonChanged(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = detail::PadAxisFromSdl(e.caxis.axis))
                controls.PadAxisChanged(e.caxis.which, *a, detail::PadAxisValueFromSdl(*a, e.caxis.value));
            break;
        default: break;
    }
}

void WindowLoop::Impl::UpdatePause() {
    bool shouldPause = !focused || minimised;
    if (shouldPause == paused) return;
    paused = shouldPause;
    Log::Info(paused ? "Application paused (window in the background)" : "Application resumed");
    engine->SendApplicationPause(paused);
    pacer.SetRate(minimised ? std::min(kBackgroundFps, options.fpsCap > 0 ? options.fpsCap : kBackgroundFps)
                            : options.fpsCap);
}

void WindowLoop::Impl::UpdateScreenSaver() {
    bool hold = Screen::sleepTimeout() == SleepTimeout::NeverSleep;
    if (hold == screenSaverHeld) return;
    screenSaverHeld = hold;
    if (hold) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void WindowLoop::Impl::Close() {
    // The engine owns the renderer and the sound output: both go while
    // their context and device still exist.
    if (renderer && gl) renderer->Shutdown();
    renderer = nullptr;
    engine.reset();
    if (SettingsStore::TryActive() == store.get()) SettingsStore::SetActive(nullptr);
    Device::SetHooks({});
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    pads.clear();
    if (haptic) SDL_HapticClose(haptic);
    haptic = nullptr;
    if (gl) SDL_GL_DeleteContext(gl);
    gl = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
}

WindowLoop::WindowLoop(WindowOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.options = std::move(options);
    Input::Reset();
    VirtualInput::Reset();
    Device::Reset();
    Screen::Reset();
    QualitySettings::Reset();

    s.store = s.options.dataDir.empty() ? std::make_unique<SettingsStore>()
                                        : std::make_unique<SettingsStore>(s.options.dataDir);
    if (std::string message = s.store->recoveryMessage(); !message.empty()) Log::Warning("{}", message);
    SettingsStore::SetActive(s.store.get());
    s.pacer.SetRate(s.options.fpsCap);
}

WindowLoop::~WindowLoop() {
    Shutdown();
    impl_->Close();
}

bool WindowLoop::Open() {
    Impl& s = *impl_;
    // Our own handlers end the loop; SDL's would only queue a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL holds off the screen saver by default; the game decides (never-sleep).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Skyhop");
    // Where the picture is drawn in software, the rasteriser starts a thread
    // per core. Past eight, each more costs more in waking and handing over
    // than it saves on the game's frame (at 1280x720 on fifteen cores: 22 ms
    // of CPU a Gameplay frame with fifteen, 19 with eight, for 4.2 against
    // 4.4 ms a frame). Drivers that draw on a graphics card do not read it;
    // a player's own setting wins.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(std::min(cores, kRasteriserThreads)).c_str(), 0);
    const bool userDriver = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!HaveDisplay() && !userDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::string first = SDL_GetError();
        // A display that is set but cannot be reached: off screen still renders.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (userDriver || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error("No window can be opened: {}", first);
            return false;
        }
        Log::Warning("The display cannot be used ({}); rendering off screen", first);
    }
    s.sdlStarted = true;
    s.videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown";

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No stencil: nothing draws with one, and on a software rasteriser a depth
    // clear that must keep stencil bits is a slow masked write per pixel.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    s.window = SDL_CreateWindow("Skyhop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.options.width,
                                s.options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        Log::Error("No window can be opened ({} video): {}", s.videoDriver, SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, 320, 180);
    s.gl = SDL_GL_CreateContext(s.window);
    if (!s.gl) {
        Log::Error("No OpenGL 3.3 core context ({} video): {}", s.videoDriver, SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.gl);
    if (epoxy_gl_version() < 33) {
        Log::Error("OpenGL 3.3 is needed, this context offers {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    if (SDL_GL_SetSwapInterval(s.options.vsync ? 1 : 0) != 0 && s.options.vsync)
        Log::Info("No vsync here; the frame cap alone paces the game");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("Window: {} video, OpenGL {} on {}", s.videoDriver, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              renderer ? renderer : "?");

    bool wantFullscreen = s.options.display == DisplayChoice::Fullscreen ||
                          (s.options.display == DisplayChoice::Remembered && WindowSettings::Load(s.WindowFile()).fullscreen);
    s.RefreshSize();
    if (wantFullscreen) s.ApplyFullscreen(true);

    s.controls.SetBindings(ControlBindings::Load(s.options.configDir / "controls.json").bindings);
    std::vector<std::string> without;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Gamepads are not available: {}", SDL_GetError());
    }
    // Pads already plugged in arrive as added events on the first pump.
    int padsPresent = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) padsPresent += SDL_IsGameController(i) ? 1 : 0;
    if (padsPresent == 0) without.push_back("a gamepad (plug one in any time)");
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
        s.haptic = SDL_HapticOpen(0);
        if (s.haptic && (SDL_HapticRumbleSupported(s.haptic) != SDL_TRUE || SDL_HapticRumbleInit(s.haptic) != 0)) {
            SDL_HapticClose(s.haptic);
            s.haptic = nullptr;
        }
    }

    s.engine = std::make_unique<Engine>(s.clock);
    s.engine->store = s.store.get();
    s.renderer = &s.engine->System<GlRenderer>();
    // A picture the same as the one on screen is not drawn again: an idle
    // menu or a paused level then costs next to nothing.
    s.renderer->SetSkipUnchanged(true);
    s.RefreshSize();
    bool sound = false;
#if SKYHOP_HAS_OPENAL
    if (auto backend = CreateOpenAlBackend()) {
        s.engine->System<AudioSystem>().SetBackend(std::move(backend));
        sound = true;
    }
#endif
    if (!sound) without.push_back("a sound device (silent)");
    if (s.options.offline) {
        Device::SetReachable(false);
        without.push_back("the network (--offline)");
    } else if (!detail::HasNetworkInterface()) {
        Device::SetReachable(false);
        without.push_back("a network connection");
    }
    if (s.videoDriver == "offscreen") without.push_back("a display (rendering off screen)");
    if (!without.empty()) {
        std::string list;
        for (const std::string& w : without) list += (list.empty() ? "" : ", ") + w;
        Log::Info("Running without {}", list);
    }

    Device::Hooks hooks;
    hooks.openUrl = [](const std::string& url) {
        // SDL answers 0 even when nothing could open it; only a failure it
        // notices is worth a line.
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Cannot open {}: {}", url, SDL_GetError());
    };
    hooks.vibrate = [&s] { s.Rumble(); };
    hooks.quit = [&s] { s.closeRequested = true; };
    Device::SetHooks(std::move(hooks));
    return true;
}

bool WindowLoop::Start(std::vector<SceneEntry> buildList) {
    Impl& s = *impl_;
    SceneManager::SetBuildList(std::move(buildList));
    int index = SceneManager::BuildIndexOf(s.options.startScene);
    if (index < 0) {
        std::string names;
        for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
            names += (i ? ", " : "") + SceneManager::NameOf(i);
        Log::Error("start scene \"{}\" is not in the build list ({})", s.options.startScene, names);
        return false;
    }
    SceneManager::LoadScene(index);
    // The switch happens at the end of a frame; the scene's own frames start after it.
    Frame();
    return true;
}

void WindowLoop::Frame() {
    Impl& s = *impl_;
    if (!s.engine) return;
    // Whatever runs the frames (the watched demo too) ends as on the game's own quit.
    if (StopSignal::requested()) {
        s.engine->RequestQuit();
        return;
    }
    if (s.frames == 0) s.firstFrameAt = s.clock->Now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) s.HandleEvent(e);
    s.UpdatePause();
    s.controls.Apply();
    s.pointers.Flush();
    s.UpdateScreenSaver();

    if (s.screenshotPending) s.renderer->RequestRedraw();
    s.engine->Frame();
    // Nothing new to show: the last picture stays up, and no swap is paid for.
    if (s.renderer->ready() && !s.renderer->drewLastFrame()) {
        ++s.frames;
        Pace(s);
        return;
    }
    if (s.screenshotPending) {
        // Read before the swap: the back buffer holds what this frame drew.
        s.screenshotPending = false;
        std::error_code ec;
        if (s.screenshotFile.has_parent_path()) std::filesystem::create_directories(s.screenshotFile.parent_path(), ec);
        s.screenshotOk = Screenshot::Capture(s.screenshotFile.string(), s.renderer->drawableWidth(), s.renderer->drawableHeight());
    }
    SDL_GL_SwapWindow(s.window);
    ++s.frames;
    ++s.presented;
    Pace(s);
}

void WindowLoop::Pace(Impl& s) {
    // Sleep, not spin: an idle menu must leave the machine alone.
    const double now = s.clock->Now();
    const double start = s.pacer.NextStart(now);
    if (start > now && !StopSignal::requested()) std::this_thread::sleep_for(std::chrono::duration<double>(start - now));
}

void WindowLoop::Frames(int n) {
    for (int i = 0; i < n && !stopped(); ++i) Frame();
}

void WindowLoop::RunUntilQuit() {
    while (!stopped()) Frame();
}

bool WindowLoop::stopped() const {
    const Impl& s = *impl_;
    return !s.engine || s.closeRequested || StopSignal::requested() || s.engine->quitRequested();
}

void WindowLoop::RequestScreenshot(std::filesystem::path file) {
    impl_->screenshotFile = std::move(file);
    impl_->screenshotPending = true;
    impl_->screenshotOk = false;
}

bool WindowLoop::screenshotWritten() const { return impl_->screenshotOk; }

void WindowLoop::Shutdown() {
    Impl& s = *impl_;
    if (s.shutDown || !s.engine) return;
    s.shutDown = true;
    if (StopSignal::requested()) Log::Info("Stop signal: quitting");
    s.engine->SendApplicationQuit();
    s.store->Save();
    const double seconds = s.clock->Now() - s.firstFrameAt;
    Log::Info("Window loop: {} frames in {:.1f} s ({:.1f} per second), {} of them with a new picture", s.frames, seconds,
              seconds > 0 ? static_cast<double>(s.frames) / seconds : 0.0, s.presented);
}

Engine& WindowLoop::engine() { return *impl_->engine; }
SettingsStore& WindowLoop::store() { return *impl_->store; }
long WindowLoop::framesRun() const { return impl_->frames; }
long WindowLoop::framesPresented() const { return impl_->presented; }
const std::string& WindowLoop::videoDriver() const { return impl_->videoDriver; }
bool WindowLoop::fullscreen() const { return impl_->fullscreen; }
bool WindowLoop::SetFullscreen(bool on) { return impl_->ApplyFullscreen(on); }

int WindowLoop::stopSignal() { return StopSignal::signal(); }

void WindowLoop::InstallStopSignals() { StopSignal::Install(); }

}  // namespace sky

#pragma once
// The whole game in a window for the window tests: the real build list on
// the game's own data, a throwaway save, and helpers that run frames on the
// real clock until something a player would see has happened.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "content/ContentLoader.hpp"
#include "content/DataDir.hpp"
#include "engine/core/Entity.hpp"
#include "engine/store/SettingsStore.hpp"
#include "platform/window/WindowLoop.hpp"
#include "scenes/BuildList.hpp"

namespace sky::windowtest {

// Where the tests leave their screenshots (the build folder); set by main.
inline std::filesystem::path& ShotFolder() {
    static std::filesystem::path folder = std::filesystem::temp_directory_path() / "skyhop-window-ui";
    return folder;
}

// The GL driver keeps some memory in its globals and SDL unloads it on quit;
// pinned, those globals stay visible to the sanitizer build's leak checker,
// which would otherwise report the driver's memory as ours.
inline void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

class GameWindow {
public:
    explicit GameWindow(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / ("skyhop-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
    }
    ~GameWindow() {
        loop_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window at the size and starts `scene`; `prepare` fills the
    // save first (the mode and level a player would have picked).
    bool Open(const std::string& scene, int width, int height,
              const std::function<void(SettingsStore&)>& prepare = {}) {
        auto loaded = ContentLoader::Load(DataDir::SourceTree());
        if (!loaded.content) return false;
        WindowOptions options;
        options.dataDir = dir_ / "data";
        options.configDir = dir_ / "config";
        options.display = DisplayChoice::Windowed;
        options.startScene = scene;
        options.fpsCap = 0;
        options.vsync = false;
        options.width = width;
        options.height = height;
        loop_ = std::make_unique<WindowLoop>(options);
        if (prepare) prepare(loop_->store());
        if (!loop_->Open()) return false;
        PinLoadedLibraries();
        return loop_->Start(BuildList(loaded.content));
    }

    WindowLoop& loop() { return *loop_; }
    void Frame() { loop_->Frame(); }
    void Frames(int n) { loop_->Frames(n); }

    // Frames until `done` holds or `seconds` of real time went by.
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            loop_->Frame();
        }
        return done();
    }

    // The window to this size in pixels, laid out again.
    void Resize(int width, int height) {
        if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_SetWindowSize(w, width, height);
        loop_->Frames(2);
    }

    // A screenshot of the next frame into the shots folder; the path written.
    std::filesystem::path Shot(const std::string& name) {
        std::filesystem::create_directories(ShotFolder());
        const std::filesystem::path file = ShotFolder() / (name + ".png");
        loop_->RequestScreenshot(file);
        loop_->Frame();
        return file;
    }

    // A key pressed and let go, through the event pump as a keyboard would.
    static void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }

    static bool Active(const std::string& path) {
        const Entity* e = Entity::Find(path);
        return e && e->activeInHierarchy();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<WindowLoop> loop_;
};

}  // namespace sky::windowtest

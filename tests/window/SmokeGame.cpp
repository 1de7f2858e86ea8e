// The window loop on the render test scene alone, for the smoke test while
// the game's build list does not hold that scene yet.
// Usage: window_smoke_game --screenshot FILE --frames N --data-dir DIR [--fps N]
// (--fps 0 also turns vsync off, for measuring)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/store/DataPaths.hpp"
#include "platform/window/ConfigPaths.hpp"
#include "platform/window/WindowLoop.hpp"
#include "scenes/RenderTest.hpp"

int main(int argc, char** argv) {
    std::string shot, dataDir;
    int frames = 30, fps = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--screenshot")) shot = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--data-dir")) dataDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--fps")) fps = std::atoi(argv[i + 1]);
    }
    if (shot.empty() || dataDir.empty() || frames < 1) {
        std::fprintf(stderr, "usage: %s --screenshot FILE --frames N --data-dir DIR\n", argv[0]);
        return 2;
    }
    sky::Log::OpenFile(sky::DefaultStateDir());
    sky::WindowOptions options;
    options.dataDir = dataDir;
    options.configDir = sky::DefaultConfigDir();
    options.startScene = "RenderTest";
    options.display = sky::DisplayChoice::Windowed;
    options.fpsCap = fps;
    options.vsync = fps > 0;
    int status = 1;
    {
        sky::WindowLoop loop(options);
        if (loop.Open() && loop.Start({{"RenderTest", sky::BuildRenderTest}})) {
            loop.Frames(frames - 1);
            loop.RequestScreenshot(shot);
            loop.Frame();
            if (loop.screenshotWritten()) {
                std::cout << "Screenshot " << shot << " after " << frames << " frames (" << loop.videoDriver() << " video)\n";
                status = 0;
            }
        }
        loop.Shutdown();
    }
    sky::Log::CloseFile();
    return status;
}

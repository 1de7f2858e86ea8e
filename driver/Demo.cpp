#include "driver/Demo.hpp"

#include <fmt/format.h>

#include <ostream>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace sky::driver {

int Demo::Run(const std::function<void()>& frame, std::ostream& out, double gameSeconds) {
    Engine& engine = Engine::Current();
    LogCapture log;
    const double start = Time::timeAsDouble;
    const double realStart = Time::realtimeSinceStartup();
    int frames = 0;
    // A frozen time scale would hold game time still; real time bounds the run.
    while (Time::timeAsDouble - start < gameSeconds && Time::realtimeSinceStartup() - realStart < gameSeconds * 10 &&
           !engine.quitRequested()) {
        frame();
        ++frames;
    }
    const Scene& scene = SceneManager::GetActiveScene();
    out << fmt::format("Demo: {} frames, {:.1f} s of game time, {:.1f} s of real time\n", frames,
                       Time::timeAsDouble - start, Time::realtimeSinceStartup() - realStart);
    out << fmt::format("Scene: {} (build index {}), {} entities\n", scene.name, scene.buildIndex,
                       engine.entities().size());
    out << fmt::format("Log: {} lines, {} warnings, {} errors{}\n", log.lines().size(), log.Count(LogLevel::Warning),
                       log.Count(LogLevel::Error), engine.quitRequested() ? "; the game asked to quit" : "");
    out.flush();
    return 0;
}

}  // namespace sky::driver

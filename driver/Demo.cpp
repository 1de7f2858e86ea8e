#include "driver/Demo.hpp"

#include <fmt/format.h>

#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "driver/pilot/Pilot.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "game/core/Mode.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GameplayControl.hpp"

namespace sky::driver {
namespace {

constexpr const char* kGameplay = "Gameplay";
constexpr const char* kFlightTest = "FlightTest";
// Where the flight test's free flight ends: the other island's airport.
constexpr const char* kFlightTestRunway = "HarbourAirport";
// The tag the mission scenes give their destination's airport volume.
constexpr const char* kMissionDestination = "Airport2";
// The plane the pilot takes when none is asked for.
// The sport plane: quick enough for the long routes, nimble enough for the checkpoints.
constexpr int kDemoPlane = 2;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string ModeText(int mode) {
    return mode >= 1 && mode <= 3 ? ModeName(static_cast<Mode>(mode)) : std::to_string(mode);
}

bool Load(const std::function<void()>& frame, const char* name) {
    if (SceneManager::BuildIndexOf(name) < 0) return false;
    SceneManager::LoadScene(name);
    for (int i = 0; i < 10 && SceneManager::GetActiveScene().name != name; ++i) frame();
    return SceneManager::GetActiveScene().name == name;
}

// A traced run logs every step the pilot takes.
void Trace(Pilot& pilot, std::ostream& out, bool trace) {
    if (!trace) return;
    pilot.log = &out;
    pilot.traceEvery = 1;
}

const char* OutcomeText(MissionReader::Outcome outcome) {
    return outcome == MissionReader::Outcome::Complete ? "complete"
           : outcome == MissionReader::Outcome::Failed ? "failed"
                                                       : "unfinished";
}

std::string TimeLine(double gameSeconds, Clock::time_point wallStart, int frames) {
    return fmt::format("Time: {:.1f} s of game time, {:.2f} s of wall time, {} frames\n", gameSeconds,
                       Since(wallStart), frames);
}

}  // namespace

int Demo::RunMission(const std::function<void()>& frame, std::ostream& out, const Options& options) {
    const auto wallStart = Clock::now();
    Engine& engine = Engine::Current();
    LogCapture log;
    const int plane = options.plane > 0 ? options.plane : kDemoPlane;
    SettingsStore* store = SettingsStore::TryActive();
    if (!store) {
        out << "Demo: no settings store is open, so no plane can be chosen\n";
        return kNoLevel;
    }
    _PlayerPrefs::SetPlayer(plane);
    const int clearedBefore = store->GetInt("levelscleared", 0);
    const std::string sceneName = "Level" + std::to_string(options.mission);
    if (!Load(frame, sceneName.c_str()) || !Entity::FindByType<AirplaneControl>() ||
        !Entity::FindByType<GameplayControl>()) {
        out << fmt::format("Demo: the scene {} has no mission to fly\n", sceneName);
        return kNoLevel;
    }
    Pilot pilot;
    Trace(pilot, out, options.trace);
    // With its route and rings flown, a mission that lands ends on the
    // destination, which the mission tags for its clear rule.
    pilot.freeLanding = kMissionDestination;
    const double gameStart = Time::timeAsDouble;
    MissionReader::Outcome outcome = MissionReader::Outcome::Playing;
    double decidedAt = -1, settledAt = -1, airborneAt = -1;
    bool airborneTold = false;
    int frames = 0;
    while (!engine.quitRequested()) {
        pilot.Step();
        frame();
        ++frames;
        if (outcome == MissionReader::Outcome::Playing) {
            outcome = pilot.reader().MissionOutcome();
            if (outcome != MissionReader::Outcome::Playing) decidedAt = Time::unscaledTimeAsDouble;
        }
        if (options.moment && airborneAt < 0 && pilot.phase() == Pilot::Phase::Flying) airborneAt = Time::unscaledTimeAsDouble;
        if (options.moment && airborneAt >= 0 && !airborneTold && Time::unscaledTimeAsDouble - airborneAt > 6) {
            airborneTold = true;
            options.moment("airborne");
            frame();
        }
        // The outcome is settled once the mission control has held time
        // still (after its delay it records the cleared mission); a watched
        // run shows it a little longer, for its picture.
        if (outcome != MissionReader::Outcome::Playing &&
            (Time::timeScale < 0.001f || Time::unscaledTimeAsDouble - decidedAt > 10)) {
            if (!options.moment) break;
            if (settledAt < 0) settledAt = Time::unscaledTimeAsDouble;
            if (Time::unscaledTimeAsDouble - settledAt > 3.5) {
                options.moment("outcome");
                frame();
                break;
            }
        }
        if (Time::timeAsDouble - gameStart > options.gameSecondsLimit || Since(wallStart) > options.wallSecondsLimit) break;
    }
    const GameplayControl* control = Entity::FindByType<GameplayControl>();
    AirplaneControl* flown = Entity::FindByType<AirplaneControl>();
    out << fmt::format("Demo: mission {} in {} with plane {} ({})\n", options.mission, sceneName, plane,
                       flown ? flown->entity().name : "?");
    out << fmt::format("Outcome: {}\n", OutcomeText(outcome));
    if (control && control->timedLevel) out << fmt::format("Countdown left: {:.1f} s\n", control->timer);
    out << fmt::format("Missions cleared: {} -> {}\n", clearedBefore, store->GetInt("levelscleared", 0));
    out << TimeLine(Time::timeAsDouble - gameStart, wallStart, frames);
    out << fmt::format("Log: {} lines, {} warnings, {} errors\n", log.lines().size(), log.Count(LogLevel::Warning),
                       log.Count(LogLevel::Error));
    out.flush();
    return outcome == MissionReader::Outcome::Complete ? kComplete : kFailed;
}

int Demo::Run(const std::function<void()>& frame, std::ostream& out, const Options& options) {
    if (options.mission > 0) return RunMission(frame, out, options);
    const auto wallStart = Clock::now();
    Engine& engine = Engine::Current();
    LogCapture log;
    const int plane = options.plane > 0 ? options.plane : kDemoPlane;

    // What the menus would have stored on the way to the level: the mode,
    // the level (opened, as the levels before it would have opened it) and the plane.
    SettingsStore* store = SettingsStore::TryActive();
    if (!store) {
        out << "Demo: no settings store is open, so no level can be chosen\n";
        return kNoLevel;
    }
    _PlayerPrefs::SetMode(options.mode);
    _PlayerPrefs::SetCurrentLevelNumber(options.mode, options.level);
    if (_PlayerPrefs::GetOpenLevelNumber(options.mode) < options.level)
        _PlayerPrefs::SetOpenLevelNumber(options.mode, options.level);
    _PlayerPrefs::SetPlayer(plane);
    const int coinsBefore = _PlayerPrefs::GetCoins();
    const int openBefore = _PlayerPrefs::GetOpenLevelNumber(options.mode);
    // The start-up scene's analytics reporter, for a run that starts elsewhere.
    ByteBrewAnalytics::Instance();

    Pilot pilot;
    Trace(pilot, out, options.trace);
    std::string sceneName = kGameplay;
    if (!Load(frame, kGameplay) || !GamePlayManager::instance || !Entity::FindByType<AirplaneControl>()) {
        // Until the level scene can be flown, the flight test stands in: a
        // hop from the home runway to the harbour's.
        out << "Demo: the Gameplay scene has no level to fly yet; flying the flight test instead\n";
        if (!Load(frame, kFlightTest) || !Entity::FindByType<AirplaneControl>()) {
            out << "Demo: no scene with a plane to fly\n";
            return kNoLevel;
        }
        sceneName = kFlightTest;
        pilot.freeLanding = kFlightTestRunway;
    }
    AirplaneControl* flown = Entity::FindByType<AirplaneControl>();
    const std::string planeName = flown ? flown->entity().name : "?";
    const double gameStart = Time::timeAsDouble;
    const bool inLevel = pilot.reader().InLevel();

    MissionReader::Outcome outcome = MissionReader::Outcome::Playing;
    double crashedAt = -1;
    int frames = 0;
    auto step = [&] {
        pilot.Step();
        frame();
        ++frames;
    };
    // A watched run's moments, each told once when it has lasted long
    // enough (in real seconds: an outcome panel may stop the game's clock),
    // with one more frame after it so a screenshot asked for then is drawn.
    struct Moment {
        const char* name;
        double after;
        double since = -1;
        bool told = false;
    };
    // A building crash hands over to its cut-scene camera 1.5 s after the hit.
    Moment airborne{"airborne", 6}, crash{"crash", 2.5}, shown{"outcome", 3.5};
    auto watch = [&](Moment& m, bool happening) {
        if (happening && m.since < 0) m.since = Time::unscaledTimeAsDouble;
        if (m.since < 0 || m.told || Time::unscaledTimeAsDouble - m.since < m.after) return false;
        m.told = true;
        options.moment(m.name);
        step();
        return true;
    };
    while (!engine.quitRequested()) {
        step();
        if (options.moment) {
            watch(airborne, pilot.phase() == Pilot::Phase::Flying);
            watch(crash, pilot.phase() == Pilot::Phase::Crashed);
        }
        if (inLevel) {
            outcome = pilot.reader().LevelOutcome();
        } else if (pilot.freeLandingDone()) {
            outcome = MissionReader::Outcome::Complete;
        } else if (pilot.phase() == Pilot::Phase::Crashed) {
            // A free flight has no failure panel: the wreck is the end.
            if (crashedAt < 0) crashedAt = Time::timeAsDouble;
            if (Time::timeAsDouble - crashedAt > 3) outcome = MissionReader::Outcome::Failed;
        }
        if (outcome != MissionReader::Outcome::Playing) {
            if (!options.moment || watch(shown, true) || Since(wallStart) > options.wallSecondsLimit) break;
            continue;
        }
        if (Time::timeAsDouble - gameStart > options.gameSecondsLimit || Since(wallStart) > options.wallSecondsLimit) break;
    }

    const double gameSeconds = Time::timeAsDouble - gameStart;
    const int coinsAfter = _PlayerPrefs::GetCoins();
    const int openAfter = _PlayerPrefs::GetOpenLevelNumber(options.mode);
    out << fmt::format("Demo: {} level {} in {} with plane {} ({})\n", ModeText(options.mode), options.level,
                       sceneName, plane, planeName);
    out << fmt::format("Outcome: {}\n", OutcomeText(outcome));
    out << fmt::format("Coins: {} -> {} (+{})\n", coinsBefore, coinsAfter, coinsAfter - coinsBefore);
    out << fmt::format("Open levels: {} -> {}\n", openBefore, openAfter);
    out << TimeLine(gameSeconds, wallStart, frames);
    out << fmt::format("Log: {} lines, {} warnings, {} errors{}\n", log.lines().size(), log.Count(LogLevel::Warning),
                       log.Count(LogLevel::Error), engine.quitRequested() ? "; the game asked to quit" : "");
    out.flush();
    return outcome == MissionReader::Outcome::Complete ? kComplete : kFailed;
}

Demo::ThrowawaySave::ThrowawaySave() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "skyhop-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error(fmt::format("cannot make a folder for the demo's save like {}: {}", pattern,
                                             std::strerror(errno)));
    path_ = pattern;
}

Demo::ThrowawaySave::~ThrowawaySave() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (ec) Log::Warning("Demo: the demo's save {} could not be removed: {}", path_.string(), ec.message());
}

}  // namespace sky::driver

// The commands that hand the plane to the demo pilot, so a script can get a
// level to its outcome panel as a player would, through the on-screen controls.
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "driver/Command.hpp"
#include "driver/Context.hpp"
#include "driver/detail/Registration.hpp"
#include "driver/pilot/Pilot.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/menu/GameManager.hpp"

namespace sky::driver::detail {
namespace {

constexpr const char* kCrash = "--crash";
// Long enough for the longest level at the pilot's pace, short enough that a
// pilot going round for ever ends the script in minutes, not hours.
constexpr double kDefaultLimit = 900;
constexpr double kLongestFlight = 24 * 60 * 60;
// A mission's clear rule knows its destination by this tag; once the route
// and the rings are flown the pilot lands there.
constexpr const char* kMissionDestination = "Airport2";

struct FlyOptions {
    bool crash = false;
    double limit = kDefaultLimit;
};

FlyOptions Read(const Args& a) {
    FlyOptions o;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == kCrash) o.crash = true;
        else ParseNumber(a[i], o.limit);
    }
    return o;
}

std::string CheckFly(const Args& a) {
    bool crash = false, limit = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        double seconds = 0;
        if (a[i] == kCrash) {
            if (crash) return fmt::format("{} is given twice", kCrash);
            crash = true;
        } else if (ParseNumber(a[i], seconds)) {
            if (limit) return fmt::format("a second time limit \"{}\"", a[i]);
            if (!std::isfinite(seconds) || seconds <= 0 || seconds > kLongestFlight)
                return fmt::format("the time limit is more than 0 and at most a day ({} s), got {}", kLongestFlight, a[i]);
            limit = true;
        } else {
            return fmt::format("\"{}\" is neither {} nor a number of seconds", a[i], kCrash);
        }
    }
    return {};
}

const char* OutcomeName(MissionReader::Outcome o) {
    switch (o) {
    case MissionReader::Outcome::Complete: return "complete";
    case MissionReader::Outcome::Failed: return "failed";
    default: return "playing";
    }
}

// The two flows show their outcome differently: the one flight scene by its
// outcome panels, a mission scene by the panel its level state opens once the
// mission control has frozen the level.
struct FlownLevel {
    MissionReader& reader;
    bool mission = false;

    bool Flying() const { return mission ? reader.InMission() : reader.InLevel(); }
    MissionReader::Outcome Outcome() const {
        if (!mission) return reader.LevelOutcome();
        if (GameManager::LevelCleared) return MissionReader::Outcome::Complete;
        if (GameManager::GameOver) return MissionReader::Outcome::Failed;
        return MissionReader::Outcome::Playing;
    }
};

void Fly(Context& ctx, const Args& a) {
    const FlyOptions options = Read(a);
    Pilot pilot;
    pilot.crashOnPurpose = options.crash;
    const FlownLevel level{pilot.reader(), !pilot.reader().InLevel() && pilot.reader().InMission()};
    if (level.mission) pilot.freeLanding = kMissionDestination;
    if (!level.Flying() || !Entity::FindByType<AirplaneControl>()) {
        ctx.Error(fmt::format("no level is playing with a plane to fly (the active scene is \"{}\")",
                              SceneManager::GetActiveScene().name));
        return;
    }
    if (level.Outcome() != MissionReader::Outcome::Playing) {
        ctx.Error(fmt::format("the level is over already: its {} panel shows", OutcomeName(level.Outcome())));
        return;
    }
    const double start = Time::timeAsDouble;
    const double realStart = Time::realtimeSinceStartup();
    // A paused level stands its clock still; give up as a wait would.
    const double realLimit = options.limit * 20 + 60;
    while (true) {
        pilot.Step();
        if (!ctx.Frame()) return;
        if (level.Outcome() != MissionReader::Outcome::Playing) break;
        if (!level.Flying()) {
            ctx.Error(fmt::format("the level ended without an outcome panel (the active scene is \"{}\")",
                                  SceneManager::GetActiveScene().name));
            return;
        }
        const double flown = Time::timeAsDouble - start;
        if (flown >= options.limit || Time::realtimeSinceStartup() - realStart > realLimit) {
            pilot.Release();
            ctx.Error(fmt::format("no outcome panel after {:.1f} s of game time (limit {} s, time scale {}); the pilot is {}",
                                  flown, options.limit, Time::timeScale, Pilot::PhaseName(pilot.phase())));
            return;
        }
    }
    // The fingers come off the controls before the player taps the panel.
    pilot.Release();
    ctx.out() << fmt::format("fly: level {} after {:.1f} s of game time\n", OutcomeName(level.Outcome()),
                             Time::timeAsDouble - start);
}

}  // namespace

void RegisterFlightCommands() {
    Register({"fly", {Arg::Word, Arg::Word}, 0,
              "fly [--crash] [SECONDS]  (the demo pilot flies the level or mission until its outcome panel shows; --crash: "
              "takes off, then dives into the ground or the sea; SECONDS: game-time limit, default 900, at most 86400)",
              Fly, CheckFly});
}

}  // namespace sky::driver::detail

/*
 * Runs frames for script commands and records how a command went wrong. Each wait is a loop over
 * Frame, which refuses to run without an engine or after the game has quit, so a false result
 * always comes with an error already set. Entity lookups go through Resolve, which turns an
 * unknown path into a message that shows where the path breaks off.
 */
#include "driver/Context.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"

namespace sky::driver {
namespace {

// Slack for sums of frame times, so rounding does not cost a wait one extra frame.
constexpr double kEpsilon = 1e-9;

std::string NameList(const std::vector<Entity*>& entities) {
    if (entities.empty()) return "none";
    std::string out;
    for (const Entity* e : entities) {
        if (!out.empty()) out += ", ";
        out += '"' + e->name + '"';
    }
    return out;
}

// Roots of the active scene come first, then those of the kept scene; empty without an engine.
std::vector<Entity*> LoadedRoots() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return {};
    std::vector<Entity*> roots = engine->RootsOf(engine->activeScene());
    for (Entity* e : engine->RootsOf(engine->keptScene())) roots.push_back(e);
    return roots;
}

}  // namespace

Context::Context(std::function<void()> frame, std::ostream& out) : frame_(std::move(frame)), out_(out) {}

bool Context::Frame() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Error("there is no engine to run frames on");
        return false;
    }
    if (engine->quitRequested()) {
        Error("the game has quit, so no more frames run");
        return false;
    }
    frame_();
    ++frames_;
    return true;
}

// Zero or a negative count runs nothing and succeeds.
bool Context::Frames(int n) {
    for (int i = 0; i < n; ++i)
        if (!Frame()) return false;
    return true;
}

bool Context::GameSeconds(double seconds) {
    const double start = Time::timeAsDouble;
    const double realStart = Time::realtimeSinceStartup();
    // At time scale 0 game time stands still; give up once far more real
    // time has passed than the wait could need at any scale in use.
    const double realLimit = seconds * 20 + 60;
    // A wait of 3 s may take up to 3 * 20 + 60 = 120 s of real time. Zero or less returns at once
    // without a frame.
    while (Time::timeAsDouble - start < seconds - kEpsilon) {
        if (Time::realtimeSinceStartup() - realStart > realLimit) {
            Error(fmt::format("game time moved only {:.3f} s of {} s in {:.0f} s of real time (time scale {})",
                              Time::timeAsDouble - start, seconds, realLimit, Time::timeScale));
            return false;
        }
        if (!Frame()) return false;
    }
    return true;
}

bool Context::RealSeconds(double seconds) {
    const double start = Time::realtimeSinceStartup();
    int still = 0;
    while (true) {
        double before = Time::realtimeSinceStartup();
        if (before - start >= seconds - kEpsilon) return true;
        if (!Frame()) return false;
        // The count is not reset when the clock moves again: it covers the whole wait, and the
        // 1001st frame without progress ends it.
        if (Time::realtimeSinceStartup() <= before && ++still > 1000) {
            Error("the clock does not advance, so real time never passes");
            return false;
        }
    }
}

std::string Context::UnknownPathMessage(std::string_view path) {
    std::string p(path);
    // The longest leading part of the path that exists.
    std::size_t cut = p.size();
    // Cuts one name off the end per turn. For "Canvas/Menu/Play" with only "Canvas" loaded,
    // "Canvas/Menu" is tried at 11, then "Canvas" at 6, and "Menu" is reported missing. A slash at
    // position 0 ends the search.
    while ((cut = p.rfind('/', cut - 1)) != std::string::npos && cut > 0) {
        std::string parentPath = p.substr(0, cut);
        if (Entity* parent = Entity::Find(parentPath)) {
            std::string rest = p.substr(cut + 1);
            std::string missing = rest.substr(0, rest.find('/'));
            return fmt::format("unknown path \"{}\": nearest existing parent is \"{}\", which has no child \"{}\" "
                               "(its children: {})",
                               p, parentPath, missing, NameList(parent->children()));
        }
    }
    std::string root = p.substr(0, p.find('/'));
    return fmt::format("unknown path \"{}\": no loaded root entity is named \"{}\" (roots: {})", p, root,
                       NameList(LoadedRoots()));
}

Entity* Context::Resolve(std::string_view path) {
    if (Entity* e = Entity::Find(path)) return e;
    Error(UnknownPathMessage(path));
    return nullptr;
}

// The flag stays set, and a later Fail or Error overwrites the message.
void Context::Fail(std::string whatWasSeen) {
    failed_ = true;
    message_ = std::move(whatWasSeen);
}

void Context::Error(std::string message) {
    errored_ = true;
    message_ = std::move(message);
}

}  // namespace sky::driver

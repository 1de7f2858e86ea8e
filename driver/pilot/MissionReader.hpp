#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {
class Entity;
}

namespace sky::driver {

// A runway as the pilot sees it: the middle of its top surface, the unit
// direction along it, its size, and the airport volume's tag.
struct RunwayView {
    std::string name, tag;
    Vector3 centre, along;
    float length = 0, width = 0;
    // Distance along the runway from its middle and across it, to the right.
    float Along(Vector3 p) const;
    float Across(Vector3 p) const;
    bool Covers(Vector3 p, float margin) const;
};

// What the pilot should do next.
struct Goal {
    enum class Kind { None, Pass, Land, Hit };
    Kind kind = Kind::None;
    Vector3 point;           // where to fly: a checkpoint's middle, a zone's middle, a target
    Vector3 halfSize;        // of a landing zone, in its own axes
    Vector3 zoneForward{0, 0, 1};
    Handle<Entity> entity;   // what the goal belongs to
    std::string what;        // for the log: "checkpoint CP2", "landing zone", "target Lighthouse"
};

// Reads the loaded level the way a player reads the screen: the radar's
// marker, the visible checkpoint, the active task's zone or target, the
// runways of the world and the outcome panels.
class MissionReader {
public:
    enum class Outcome { Playing, Complete, Failed };

    // The runways of the loaded world (read once per scene).
    const std::vector<RunwayView>& Runways();
    // The runway under a point (with a margin), else the nearest one; null without runways.
    const RunwayView* RunwayNear(Vector3 p);
    const RunwayView* RunwayNamed(const std::string& name);

    // The current goal of the level script, or None outside a level.
    Goal Current();
    // The outcome panels of the level, when there is one.
    Outcome LevelOutcome() const;
    // Whether the scene has a level script and its outcome manager.
    bool InLevel() const;
    // Whether the scene is a mission of the scene-per-level flow (its mission control).
    bool InMission() const;
    // The mission control's outcome latches, when it is a mission.
    Outcome MissionOutcome() const;
    // The story panel's OK button while the player can press it, else null.
    Entity* StoryOk() const;

    void Forget() { runways_.clear(), scanned_ = false; }

private:
    std::vector<RunwayView> runways_;
    bool scanned_ = false;
};

}  // namespace sky::driver

#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.hpp"

namespace sky {

// One mode's levels as data/levels/<mode>.json describes them. The loader
// has checked every field and every name the levels use against the world,
// so the builder trusts these values.
struct LevelPlan {
    enum class Sky { Day, Dusk, Night, Fog };
    // land: stop on a runway (a task zone); target: fly into a world object
    // tagged "Target"; building: fly into a demolishable building (its
    // cut-scene ends the task); ship: fly into a moving target of the level's own.
    enum class TaskKind { Land, Target, Building, Ship };

    // One line of the tower's script.
    struct TowerLine {
        std::string text;
        float time = 0;       // wait before it is shown
        float hideDelay = 6;  // from showing to the start of the fade-out, plus 1
    };
    // A volume on the route that asks the tower for one instruction.
    struct Call {
        Vector3 at;
        float radius = 150;
        std::string text;
        float delay = 0;
    };
    struct Ring {
        Vector3 at;
        float heading = 0;  // the way through, degrees from +z toward +x
    };
    // Shown after its task for `time` seconds: a camera on the scene and a caption.
    struct CutScene {
        float time = 4;
        std::string caption;
        std::optional<Vector3> from, lookAt;  // default: beside the task's goal
    };
    struct Task {
        TaskKind kind = TaskKind::Land;
        std::string text;   // shown while the task is on
        std::string place;  // airport, target or building name (not for ships)
        float landingHeading = 0;  // land: the way to land, the runway's heading or its reverse
        float minTime = 10;        // land: seconds in the zone
        float maxSpeed = 100;      // land: speed to be below by then
        std::vector<std::pair<float, float>> shipPath;  // ship: [x, z] at sea, looped
        float shipSpeed = 15;
        float clock = 0;           // seconds for this task alone; 0: none
        std::vector<Vector3> route;  // checkpoints in flying order
        std::vector<Call> calls;
        std::optional<CutScene> cutscene;
        bool crash() const { return kind != TaskKind::Land; }
    };
    struct Level {
        std::string title;
        std::string story;   // typed on the story panel
        std::string start;   // airport whose runway the plane starts on
        Sky sky = Sky::Day;
        float clock = 0;     // seconds for the whole level; 0: none
        std::vector<TowerLine> tower;  // the tower's script, from the story panel's close
        std::vector<Task> tasks;
        std::vector<Ring> rings;
        // The clock shown when the level starts: the level's, else the first task's.
        float FirstClock() const { return clock > 0 ? clock : (tasks.empty() ? 0 : tasks.front().clock); }
        // Whether any part of the level runs against a clock.
        bool Timed() const {
            if (clock > 0) return true;
            for (const Task& t : tasks)
                if (t.clock > 0) return true;
            return false;
        }
    };

    int mode = 1;  // 1 Flight_Sim, 2 Crash_Sim, 3 Free_Mode, as the store numbers them
    std::vector<Level> levels;

    // Level `number` (1-based), or null.
    const Level* Find(int number) const {
        return number >= 1 && number <= static_cast<int>(levels.size()) ? &levels[static_cast<std::size_t>(number - 1)]
                                                                         : nullptr;
    }
};

}  // namespace sky

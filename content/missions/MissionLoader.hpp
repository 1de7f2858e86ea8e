#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/missions/MissionPlan.hpp"

namespace sky {

class DataDir;
struct WorldLayout;

// Reads the thirty missions (data/missions/mission01.json … mission30.json)
// and checks them at the door: every field's type and range, the airports
// against the world, checkpoints and rings clear of the ground, the rescue
// point at open sea, a mission either lands somewhere or rescues someone.
// Faults name the file, the field and the reason; every file's faults are
// collected, and any fault gives no missions.
class MissionLoader {
public:
    struct Result {
        std::shared_ptr<const std::vector<MissionPlan>> missions;  // null on a fault
        std::string error;
        explicit operator bool() const { return missions != nullptr; }
    };

    static constexpr int kMissions = 30;
    // Checkpoints stand this high over the ground, rings half of it.
    static constexpr float kClearance = 60;
    // A countdown shorter than a take-off is no mission, longer than this no hurry.
    static constexpr double kShortestCountdown = 30;
    static constexpr double kLongestCountdown = 600;

    // Mission `number` from a file's text; `fileName` is how messages name it.
    static std::shared_ptr<const MissionPlan> Parse(std::string_view text, const std::string& fileName, int number,
                                                    const WorldLayout* world, std::string& error);
    static Result Load(const DataDir& data, const WorldLayout* world = nullptr);
    // The file of mission `number` inside data/: "missions/mission07.json".
    static std::string FileName(int number);
};

}  // namespace sky

/*
 * Holds the objective line of each mission and puts the right one on a scene's label. Start passes
 * the active scene's name to ObjectiveForScene, which turns it into a mission number and reads the
 * table through Objective, where the range is checked.
 */
#include "game/level/MissionScript.hpp"

#include <array>

#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"

namespace sky {
namespace {

// The order is the numbering: element n-1 belongs to mission n. The seconds named here are only
// text, and changing them does not change any countdown. A line too many fails to compile, but a
// line too few leaves a null entry at the end.
constexpr std::array<const char*, MissionScript::kMissions> kObjectives = {
    "Training - Take off and landing",
    "Training - Take off and land carefully",
    "Training - Collect all red rings and land on the other airport",
    "First official flight - You now have passengers. carefully take them to the other island",
    "Rescue mission - Rescue the man on a boat",
    "Collect all red rings and go back to the island to complete your first outing as a pilot",
    "Rescue mission - Collect all red rings and rescue the man on a boat",
    "Rescue mission - Rescue the man on a boat in 90 seconds",
    "Go through all the checkpoints to reach your destination in 150 seconds",
    "Go through all the checkpoints and rescue the drowning man in 120 seconds",
    "Take the passengers to the other island in 120 seconds",
    "Rescue mission - Collect all red rings and rescue the man on a boat in 100 seconds",
    "Go through all the checkpoints to reach your destination in 100 seconds",
    "Go through all the checkpoints and rescue the drowning man in 100 seconds",
    "Go through all the checkpoints to reach your destination in 90 seconds",
    "Go through all the checkpoints and rescue the drowning man in 90 seconds",
    "Go through all the checkpoints to reach your destination in 90 seconds",
    "Go through all the checkpoints and rescue the drowning man in 90 seconds",
    "Go through all the checkpoints and rescue the man on boat in 90 seconds",
    "Go through all the checkpoints to reach your destination in 90 seconds",
    "Go through all the checkpoints and rescue the drowning man in 75 seconds",
    "Take the passengers to the other island in 75 seconds",
    "Rescue mission - Collect all red rings and rescue the man on a boat in 75 seconds",
    "Go through all the checkpoints to reach your destination in 75 seconds",
    "Go through all the checkpoints and rescue the drowning man in 75 seconds",
    "Go through all the checkpoints to reach your destination in 75 seconds",
    "Go through all the checkpoints and rescue the drowning man in 60 seconds",
    "Go through all the checkpoints to reach your destination in 75 seconds",
    "Go through all the checkpoints and rescue the drowning man in 60 seconds",
    "Go through all the checkpoints and rescue the drowning man in 55 seconds",
};

// What a scene outside the thirty shows.
constexpr int kFallbackMission = 15;

}  // namespace

// 1 gives the first line and kMissions the last; 0 or kMissions + 1 gives nullptr, which a caller
// passing an unchecked number must test for.
const char* MissionScript::Objective(int number) {
    if (number < 1 || number > kMissions) return nullptr;
    return kObjectives[static_cast<std::size_t>(number - 1)];
}

std::string MissionScript::ObjectiveForScene(std::string_view sceneName) {
    // Whole names are compared, so Level12 matches 12 and not 1, while Level07 or a menu scene
    // matches nothing and takes the fallback.
    for (int n = 1; n <= kMissions; ++n)
        if (sceneName == "Level" + std::to_string(n)) return Objective(n);
    // The fallback must stay within 1..kMissions, because a std::string cannot be built from the
    // null pointer Objective gives outside it.
    return Objective(kFallbackMission);
}

void MissionScript::Start() {
    if (objectiveText) objectiveText->text = ObjectiveForScene(SceneManager::GetActiveScene().name);
}

}  // namespace sky

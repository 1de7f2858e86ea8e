#pragma once
#include <array>
#include <memory>
#include <vector>

#include "content/ads/AdSettings.hpp"
#include "content/levels/LevelPlan.hpp"
#include "content/missions/MissionPlan.hpp"
#include "content/planes/PlaneConfig.hpp"
#include "content/rewards/DailyRewardConfig.hpp"
#include "content/rewards/RewardTable.hpp"
#include "content/world/WorldConfig.hpp"
#include "content/world/WorldLayout.hpp"

namespace sky {

// Everything the game read from its data folder at start-up, checked, plus
// the world the generator made from it. Loaded once (ContentLoader) and
// handed to the scene builders; nothing here changes while the game runs.
struct GameContent {
    std::shared_ptr<const WorldConfig> world;
    std::shared_ptr<const WorldLayout> layout;
    std::shared_ptr<const std::vector<PlaneConfig>> planes;
    // By mode: [0] Flight_Sim, [1] Crash_Sim, [2] Free_Mode.
    std::array<std::shared_ptr<const LevelPlan>, 3> levels;
    std::shared_ptr<const RewardTable> rewards;
    std::shared_ptr<const AdSettings> ads;
    std::shared_ptr<const DailyRewardConfig> dailyRewards;
    // The scene-per-level flow's thirty missions, mission n at [n - 1].
    std::shared_ptr<const std::vector<MissionPlan>> missions;

    // The levels of a mode as the store numbers it (1..3), or null.
    const LevelPlan* Levels(int mode) const {
        return mode >= 1 && mode <= 3 ? levels[static_cast<std::size_t>(mode - 1)].get() : nullptr;
    }
    // Mission `number` (1..30), or null.
    const MissionPlan* Mission(int number) const {
        if (!missions || number < 1 || number > static_cast<int>(missions->size())) return nullptr;
        return &(*missions)[static_cast<std::size_t>(number - 1)];
    }
    // Plane `number` (1-based); out of range gives plane 1; null without planes.
    const PlaneConfig* Plane(int number) const {
        if (!planes || planes->empty()) return nullptr;
        if (number < 1 || number > static_cast<int>(planes->size())) number = 1;
        return &(*planes)[static_cast<std::size_t>(number - 1)];
    }
};

}  // namespace sky

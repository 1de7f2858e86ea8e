/*
 * Gathers the game's data from its separate loaders into one GameContent, or a list of everything
 * wrong with it. The world comes first because the layout generated from it is passed to the level
 * and mission loaders. A failed loader does not stop the later ones, so one run reports the faults
 * of all the files. The content is handed out only when no fault was recorded.
 */
#include "content/ContentLoader.hpp"

#include "content/DataDir.hpp"
#include "content/ads/AdSettingsLoader.hpp"
#include "content/levels/LevelLoader.hpp"
#include "content/missions/MissionLoader.hpp"
#include "content/planes/PlaneLoader.hpp"
#include "content/rewards/DailyRewardLoader.hpp"
#include "content/rewards/RewardLoader.hpp"
#include "content/world/WorldGenerator.hpp"
#include "content/world/WorldLoader.hpp"

namespace sky {

std::string ContentLoader::Result::Report() const {
    std::string out;
    for (const std::string& f : faults) {
        if (!out.empty()) out += '\n';
        out += f;
    }
    return out;
}

ContentLoader::Result ContentLoader::Load(const DataDir& data) {
    Result result;
    auto content = std::make_shared<GameContent>();
    // A file's faults come one a line.
    auto keep = [&](const std::string& error) {
        // Splits at newlines: "a\nb\n" gives "a" and "b" with no empty entry for the final
        // newline, and an empty error adds nothing.
        for (std::size_t at = 0; at < error.size();) {
            std::size_t end = error.find('\n', at);
            if (end == std::string::npos) end = error.size();
            result.faults.push_back(error.substr(at, end - at));
            at = end + 1;
        }
    };

    WorldLoader::Result world = WorldLoader::Load(data);
    keep(world.error);
    if (world) {
        content->world = world.world;
        // When the world fails to load, layout stays null, and that null is what the loaders below
        // receive.
        content->layout = std::make_shared<const WorldLayout>(WorldGenerator::Generate(*world.world));
    }
    PlaneLoader::Result planes = PlaneLoader::Load(data);
    keep(planes.error);
    content->planes = planes.planes;
    for (int mode = 1; mode <= 3; ++mode) {
        // Without a world the levels are still read, so their own faults show
        // too; only the checks against the world wait for a sound world file.
        LevelLoader::Result levels = LevelLoader::Load(data, mode, content->layout.get());
        keep(levels.error);
        // Modes count from 1 and slots from 0, so mode 3 lands in slot 2.
        content->levels[static_cast<std::size_t>(mode - 1)] = levels.plan;
    }
    MissionLoader::Result missions = MissionLoader::Load(data, content->layout.get());
    keep(missions.error);
    content->missions = missions.missions;
    RewardLoader::Result rewards = RewardLoader::Load(data);
    keep(rewards.error);
    content->rewards = rewards.table;
    AdSettingsLoader::Result ads = AdSettingsLoader::Load(data);
    keep(ads.error);
    content->ads = ads.settings;
    DailyRewardLoader::Result dailyRewards = DailyRewardLoader::Load(data);
    keep(dailyRewards.error);
    content->dailyRewards = dailyRewards.config;

    // With any fault the partly filled content is dropped on return and the caller gets only the
    // faults.
    if (result.faults.empty()) result.content = std::move(content);
    return result;
}

}  // namespace sky

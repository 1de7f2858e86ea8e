#pragma once
#include <memory>
#include <vector>

#include "engine/core/Scene.hpp"

namespace sky {

struct GameContent;

// Every scene of the game in build order: 0 Startup, 1 MainMenu,
// 2 ModeSelection, 3 LevelSelection, 4 PlaneSelection, 5 Gameplay, 6 Menu,
// 7..36 Level1..Level30, 37 FlightTest. The menus load scenes by these
// names and indices, so the order is part of the game. The builders share
// `content`, loaded and checked once at start-up.
std::vector<SceneEntry> BuildList(std::shared_ptr<const GameContent> content);

}  // namespace sky

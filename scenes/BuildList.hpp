#pragma once
#include <vector>

#include "engine/core/Scene.hpp"

namespace sky {

// Every scene of the game in build order: 0 Startup, 1 MainMenu,
// 2 ModeSelection, 3 LevelSelection, 4 PlaneSelection, 5 Gameplay, 6 Menu,
// 7..36 Level1..Level30, 37 FlightTest. The menus load scenes by these
// names and indices, so the order is part of the game.
std::vector<SceneEntry> BuildList();

}  // namespace sky

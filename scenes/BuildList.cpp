#include "scenes/BuildList.hpp"

#include <string>

#include "content/GameContent.hpp"
#include "game/core/GameIcons.hpp"
#include "scenes/FlightTest.hpp"
#include "scenes/Gameplay.hpp"
#include "scenes/RenderTest.hpp"
#include "scenes/Startup.hpp"
#include "scenes/menus/MainMenu.hpp"
#include "scenes/menus/LevelSelectionScene.hpp"
#include "scenes/menus/ModeSelectionScene.hpp"
#include "scenes/menus/PlaneSelectionScene.hpp"
#include "scenes/missions/MissionBuilder.hpp"
#include "scenes/missions/MenuScene.hpp"

namespace sky {

std::vector<SceneEntry> BuildList(std::shared_ptr<const GameContent> content) {
    // The game starts from its build list, so its icon names are known before any screen draws.
    GameIcons::Register();
    // Build indices 0 … 6, in the order the game's flow numbers them.
    std::vector<SceneEntry> list{
        {"Startup", [content](Scene& s) { BuildStartup(s, *content); }},
        {"MainMenu", [content](Scene& s) { BuildMainMenu(s, *content); }},
        {"ModeSelection", BuildModeSelection},
        {"LevelSelection", BuildLevelSelection},
        {"PlaneSelection", [content](Scene& s) { BuildPlaneSelection(s, *content); }},
        {"Gameplay", [content](Scene& s) { BuildGameplay(s, *content); }},
        {"Menu", [content](Scene& s) { BuildMenuScene(s, *content); }},
    };
    // Build indices 7 … 36: Next in a mission loads the following index.
    for (int level = 1; level <= 30; ++level)
        list.push_back({"Level" + std::to_string(level),
                        [content, level](Scene& s) { BuildMission(s, *content, level); }});
    list.push_back({"FlightTest", [content](Scene& s) { BuildFlightTest(s, *content); }});
    // Not part of the game's flow: a still life for renderer checks and screenshots.
    list.push_back({"RenderTest", BuildRenderTest});
    return list;
}

}  // namespace sky

#include "scenes/missions/MissionPanels.hpp"

#include "engine/core/Entity.hpp"

namespace sky {

// Bare panel entities until the level-scene menus are built.
MissionPanels BuildMissionPanels(const GameContent&) {
    MissionPanels p;
    p.canvas = Entity::Create("Canvas");
    auto panel = [&](const char* name) {
        Entity* e = Entity::Create(name);
        e->SetParent(p.canvas, false);
        return e;
    };
    p.gameplay = panel("GamePlay");
    p.pause = panel("Pause");
    p.levelClear = panel("LevelClear");
    p.gameOver = panel("GameOver");
    p.loading = panel("Loading");
    return p;
}

}  // namespace sky

/*
 * Passes the radar's player and goal to the map each frame, showing the goal's icon only while
 * both exist.
 */
#include "scenes/hud/MiniMapFeed.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "game/presentation/MiniMapGTA.hpp"
#include "services/RadarMap.hpp"

namespace sky {

void MiniMapFeed::Update() {
    if (!map) return;
    map->player = RadarMap::target();
    Transform* goal = RadarMap::objective();
    // Without a goal the marker keeps its last position.
    if (objective && goal) objective->transform().SetPosition(goal->position());
    const bool show = goal != nullptr && RadarMap::target() != nullptr;
    if (objectiveIcon && objectiveIcon->activeSelf() != show) objectiveIcon->SetActive(show);
}

}  // namespace sky

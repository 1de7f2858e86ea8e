#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class Entity;
class MiniMapGTA;

// Feeds the minimap from the mission's markers: the plane the level put in
// play is the player, and the objective icon follows whatever the mission
// points at next (checkpoint, zone or target), hidden while it points at
// nothing. Runs before the minimap places its icons.
class MiniMapFeed final : public Component {
public:
    MiniMapGTA* map = nullptr;
    Entity* objective = nullptr;      // the tracked stand-in the map follows
    Entity* objectiveIcon = nullptr;

    void Update() override;
    std::string TypeName() const override { return "MiniMapFeed"; }
};

}  // namespace sky

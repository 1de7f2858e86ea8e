#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/world/WorldLayout.hpp"

namespace sky {

class Entity;
class Material;

// Builds the world's entities from a layout: the sea as a "Water" volume
// with its surface, each island's ground ("Floor"), the airports with their
// runways ("Floor") and airport volumes (tagged with their own tags), towns
// with houses and demolishable buildings, "Target" objects, trees and boats.
// Static geometry is merged at the end, so the whole world is a few dozen
// draws. Entity paths: World/Sea, World/Islands/<name>,
// World/Airports/<name>/{Runway,Volume,Start,Tower,Hangar},
// World/Towns/<town>/<building>, World/Targets/<name>, World/Trees/<island>,
// World/Boats/<name>.
class WorldBuilder {
public:
    static Entity* Build(const WorldLayout& layout, Entity* parent = nullptr);

    // The vertex-coloured material all static world geometry shares (one
    // material is what lets the batches merge).
    static std::shared_ptr<Material> GroundMaterial();
};

}  // namespace sky

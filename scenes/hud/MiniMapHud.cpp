#include "scenes/hud/MiniMapHud.hpp"

#include <algorithm>

#include "content/world/WorldLayout.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/IconCatalogue.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/presentation/MiniMapGTA.hpp"
#include "scenes/hud/MiniMapFeed.hpp"
#include "scenes/kit/Kit.hpp"

namespace sky {
namespace {

// World units across the whole map image, and the image's size: the 250-unit
// view shows about nine kilometres, enough to see the next island coming.
constexpr float kWorldAcross = 90000;
constexpr float kMapSize = 2500;
constexpr Color kSea{0.09f, 0.3f, 0.45f, 0.92f};
constexpr Color kLand{0.42f, 0.62f, 0.34f, 1};
constexpr Color kRunway{0.85f, 0.85f, 0.8f, 1};
constexpr Color kAirportIcon{0.45f, 0.8f, 1, 1};

RectTransform* Layout(Entity& e, Vector2 anchor, Vector2 size, Vector2 at = {}) {
    auto* r = e.GetComponent<RectTransform>();
    if (!r) r = e.AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = {0.5f, 0.5f};
    r->sizeDelta = size;
    r->anchoredPosition = at;
    return r;
}

Image* Shape(Entity& e, SpriteShape shape, Color color) {
    auto* i = e.AddComponent<Image>();
    i->shape = shape;
    i->color = color;
    i->raycastTarget = false;
    return i;
}

// An arrow pointing up its entity's own y: the catalogue's triangle points
// right, so it sits a quarter turn round inside.
Image* Arrow(Entity& parent, const char* name, Vector2 size, Color color) {
    Entity* e = Entity::Create(name, &parent);
    Layout(*e, {0.5f, 0.5f}, size);
    // The placing image draws nothing: an invisible shape still costs its pixels.
    auto* holder = Shape(*e, SpriteShape::Circle, Color{0, 0, 0, 0});
    holder->SetEnabled(false);
    Entity* drawing = Entity::Create("Drawing", e);
    Layout(*drawing, {0.5f, 0.5f}, size);
    drawing->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Image* tri = Shape(*drawing, SpriteShape::Icon, color);
    tri->SetIcon("minimap_arrow");
    return holder;
}

}  // namespace

MiniMapGTA* MiniMapHud::Build(Entity& holder, const WorldLayout* world, Entity* worldRoot) {
    IconCatalogue::Register("minimap_arrow", IconDrawing::Triangle);
    const Vector2 size = holder.GetComponent<RectTransform>()->sizeDelta;
    const float scale = kMapSize / kWorldAcross;

    Entity* mask = Entity::Create("Mask", &holder);
    Layout(*mask, {0, 0}, size);
    Shape(*mask, SpriteShape::Circle, kSea);

    Entity* map = Entity::Create("Map", mask);
    // No image of its own: the map is many screens wide, and even an
    // invisible one would be rasterised, clipped away pixel by pixel.
    RectTransform* mapRect = Layout(*map, {0.5f, 0.5f}, {kMapSize, kMapSize});
    Entity* islands = Entity::Create("Islands", map);
    Layout(*islands, {0.5f, 0.5f}, {kMapSize, kMapSize});
    if (world) {
        for (const auto& g : world->islands) {
            // The dry part of the island's grid, as one rounded patch.
            float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
            for (int r = 0; r < g.rows; ++r)
                for (int c = 0; c < g.columns; ++c)
                    if (g.At(c, r) > world->seaLevel) {
                        const float x = g.originX + static_cast<float>(c) * g.cellSize;
                        const float z = g.originZ + static_cast<float>(r) * g.cellSize;
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
                    }
            if (minX > maxX) continue;
            Entity* e = Entity::Create(g.name, islands);
            Layout(*e, {0.5f, 0.5f}, {(maxX - minX) * scale, (maxZ - minZ) * scale},
                 {(minX + maxX) * 0.5f * scale, (minZ + maxZ) * 0.5f * scale});
            Shape(*e, SpriteShape::Circle, kLand);
        }
        for (const auto& rw : world->runways) {
            Entity* e = Entity::Create(rw.name, islands);
            Layout(*e, {0.5f, 0.5f}, {std::max(3.0f, rw.width * scale * 2), rw.length * scale},
                 {rw.center.x * scale, rw.center.z * scale});
            e->transform().SetLocalRotation(Quaternion::Euler(0, 0, -rw.heading));
            Shape(*e, SpriteShape::Rectangle, kRunway);
        }
    }
    Image* player = Arrow(*map, "Player", {30, 30}, Color::white());
    Entity* dummy = Entity::Create("Dummy", map);
    Layout(*dummy, {0.5f, 0.5f}, {10, 10});
    Image* dummyIcon = Shape(*dummy, SpriteShape::Circle, Color{0, 0, 0, 0});
    dummyIcon->SetEnabled(false);

    Entity* rim = Kit::Box(holder, {"Rim", Spot::Fill(), {SpriteShape::Ring, Color(0.55f, 0.9f, 0.75f, 0.9f), 12, false}});
    rim->GetComponent<Image>()->ringWidth = 0.04f;

    // Drawn last, over the map and the rim: the view area rests on the
    // holder's bottom-left corner by half its size, which is where the
    // map's placement expects it.
    Entity* view = Entity::Create("View", &holder);
    RectTransform* viewRect = Layout(*view, {0, 0}, size, {size.x * 0.5f, size.y * 0.5f});
    view->AddComponent<Mask>()->showMaskGraphic = false;

    auto* mini = map->AddComponent<MiniMapGTA>();
    mini->miniMapRect = mapRect;
    mini->viewArea = viewRect;
    mini->maskRect = mask->GetComponent<RectTransform>();
    mini->playerIcon = player;
    mini->dummyIcon = dummyIcon;
    mini->terrainScale = {kWorldAcross, kWorldAcross};
    mini->cirularView = true;

    // The objective: a stand-in the feed moves onto whatever the mission
    // points at, so the map tracks one transform for the whole level.
    Entity* objective = Entity::Create("MiniMapObjective");
    Image* objectiveIcon = Arrow(*view, "Objective", {34, 34}, Color(1.0f, 0.8f, 0.1f, 1.0f));
    objectiveIcon->entity().SetActive(false);
    mini->targets.push_back({&objective->transform(), objectiveIcon});
    if (worldRoot)
        if (Entity* airports = worldRoot->FindChild("Airports")) {
            Entity* icons = Entity::Create("Airports", view);
            Layout(*icons, {0.5f, 0.5f}, size);
            for (Entity* a : airports->children()) {
                Entity* icon = Entity::Create(a->name, icons);
                Layout(*icon, {0.5f, 0.5f}, {22, 22});
                mini->targets.push_back({&a->transform(), Shape(*icon, SpriteShape::Circle, kAirportIcon)});
            }
        }
    auto* feed = holder.AddComponent<MiniMapFeed>();
    feed->map = mini;
    feed->objective = objective;
    feed->objectiveIcon = &objectiveIcon->entity();
    return mini;
}

}  // namespace sky

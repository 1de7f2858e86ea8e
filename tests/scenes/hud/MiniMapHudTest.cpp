/*
 * Builds the HUD radar over the shipped world layout and drives it through RadarMap, the state it
 * shares with the mission side. A plane is set as the target first, then a goal as the objective,
 * and frames are run after each change because the icons are read back only once the map has
 * updated. Positions are read in the radar holder's own units rather than in screen pixels.
 */
#include "scenes/hud/MiniMapHud.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/device/Device.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/presentation/MiniMapGTA.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/world/WorldBuilder.hpp"
#include "services/RadarMap.hpp"
#include "tests/content/ShippedContent.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// The HUD's minimap over the shipped world: the objective icon follows the
// mission's marker and waits on the rim when it is far, hidden while there
// is none; every airport has an icon inside the view.
TEST(MiniMapHud, Objective_FollowsTheMissionsMarkerOntoTheRimAndAirportsStayInView) {
    TestWorld world;
    Screen::SetSize(1920, 1080);
    auto layout = ShippedContent()->layout;
    ASSERT_TRUE(layout);
    Entity* cam = world.Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    Entity* worldRoot = WorldBuilder::Build(*layout, nullptr);
    Entity* canvas = world.Create("Hud");
    canvas->AddComponent<Canvas>();
    // The holder is 250 units square, so its rim lies 125 units from the centre. The limits
    // checked below come from this size and must change with it.
    Entity* holder = Kit::Group(*canvas, "Radar", Spot::At({0, 1}, {190, -480}, {250, 250}));
    MiniMapGTA* map = MiniMapHud::Build(*holder, layout.get(), worldRoot);
    ASSERT_NE(map, nullptr);

    Entity* plane = world.Create("Plane");
    plane->transform().SetPosition({0, 300, 0});
    Entity* goal = world.Create("Checkpoint");
    goal->transform().SetPosition({0, 300, 20000});  // far north
    RadarMap::SetTarget(&plane->transform());
    world.Frames(2);
    Entity* objective = holder->FindChild("View/Objective");
    ASSERT_NE(objective, nullptr);
    EXPECT_FALSE(objective->activeSelf()) << "no objective yet";

    RadarMap::SetObjective(&goal->transform());
    world.Frames(2);
    EXPECT_TRUE(objective->activeSelf());
    // The goal differs from the plane only along +z, by 20000, and the plane is not turned. Its
    // icon is therefore held at the rim directly above the centre: x 0, y 250 / 2 = 125.
    const Vector2 at = objective->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, 0, 0.5f);
    EXPECT_NEAR(at.y, 125, 0.5f) << "on the rim, straight ahead";

    Entity* airports = holder->FindChild("View/Airports");
    ASSERT_NE(airports, nullptr);
    EXPECT_EQ(airports->children().size(), worldRoot->FindChild("Airports")->children().size());
    for (Entity* icon : airports->children()) {
        const Vector2 p = icon->GetComponent<RectTransform>()->anchoredPosition;
        // Distance from the centre is what counts, since the view is treated as round: an icon at
        // (100, 100) is inside the square but 141 units out, and would fail. The extra 0.01
        // absorbs float rounding.
        EXPECT_LE(std::hypot(p.x, p.y), 125.01f) << icon->name;
    }

    // The objective icon is what this call must hide, although the goal entity still exists.
    RadarMap::RemoveTargetMarker();
    world.Frame();
    EXPECT_FALSE(objective->activeSelf());
}

}  // namespace
}  // namespace sky

/*
 * Loads the selection screens from the game's own build list and checks them from the outside: the
 * component on each root, the hangar against the shipped planes, the turntable under a finger, and
 * the layout at several screen sizes. Every test goes through Open, which loads one scene by its
 * index and runs two frames before anything is looked up. Entities are found by path, so renaming
 * one in the scene makes these tests fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/device/Device.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/camera/TouchDrag.hpp"
#include "game/menu/LevelSelection.hpp"
#include "game/menu/ModeSelection.hpp"
#include "game/menu/machineSelection.hpp"
#include "scenes/BuildList.hpp"
#include "tests/content/ShippedContent.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// Heading in degrees, measured from +z towards +x, so a forward of (1, 0, 0) gives 90. The result
// lies between -180 and 180, and a turn across that edge makes the difference of two readings jump
// by 360, so callers should compare small turns only.
float Yaw(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

// Loads one scene of the game's own build list.
void Open(TestWorld& w, int index) {
    w.store();
    w.LoadScenes(BuildList(ShippedContent()), index);
    w.Frames(2);
}

TEST(SelectionScenes, BuildList_TheSelectionScreensSitAtTwoThreeAndFour) {
    const struct {
        int index;
        const char* name;
    } scenes[] = {{2, "ModeSelection"}, {3, "LevelSelection"}, {4, "PlaneSelection"}};
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.name);
        TestWorld w;
        Open(w, s.index);
        Entity* root = Entity::Find(s.name);
        ASSERT_NE(root, nullptr);
        // The component type is a template argument and cannot be kept in the table, so the index
        // picks the lookup and each result is reduced to a bool.
        const bool component = s.index == 2   ? root->GetComponent<ModeSelection>() != nullptr
                               : s.index == 3 ? root->GetComponent<LevelSelection>() != nullptr
                                              : root->GetComponent<machineSelection>() != nullptr;
        EXPECT_TRUE(component) << "the screen's component is on its root";
    }
}

TEST(SelectionScenes, PlaneSelection_TheHangarShowsEveryPlaneAtItsPriceAsAModelOnly) {
    TestWorld w;
    Open(w, 4);
    auto* shop = Entity::Find("PlaneSelection")->GetComponent<machineSelection>();
    const auto& planes = *ShippedContent()->planes;
    // The sizes are asserted first because the loop below uses one index for the shop's lists and
    // the shipped planes. Order matters as well, since entry i must be the same plane in each.
    ASSERT_EQ(shop->machines.size(), planes.size());
    ASSERT_EQ(shop->machinePrices.size(), planes.size());
    ASSERT_EQ(shop->infoPanel.size(), planes.size());
    for (std::size_t i = 0; i < planes.size(); ++i) {
        SCOPED_TRACE(planes[i].name);
        EXPECT_EQ(shop->machines[i]->name, planes[i].name);
        EXPECT_EQ(shop->machinePrices[i], planes[i].price);
        // A plane on the stand must neither fall off it nor answer the flight controls.
        EXPECT_EQ(shop->machines[i]->GetComponentInChildren<Rigidbody>(true), nullptr);
        EXPECT_EQ(shop->machines[i]->GetComponentInChildren<AirplaneControl>(true), nullptr);
    }
}

TEST(SelectionScenes, PlaneSelection_ADragOnTheScreenTurnsTheStandInsteadOfItsIdleSpin) {
    TestWorld w;
    Open(w, 4);
    Transform& planes = Entity::Find("PlaneSelection/Planes")->transform();
    auto* drag = Entity::Find("PlaneSelection/Canvas/Turntable")->GetComponent<TouchDrag>();
    ASSERT_NE(drag, nullptr);
    // The drag turns the parent of the planes, so whichever plane is on show turns with it.
    EXPECT_EQ(drag->Target, &planes);

    float before = Yaw(planes);
    w.Frames(60);
    // Sixty frames are one second, so the expected turn is the idle rate times Speed with no
    // further factor.
    EXPECT_NEAR(Yaw(planes) - before, TouchDrag::kIdleDegreesPerSecond * drag->Speed, 0.5f) << "a second of idle spin";

    const Vector2 centre = Entity::Find("PlaneSelection/Canvas/Turntable")->GetComponent<RectTransform>()->ScreenCenter();
    Input::QueuePointer({PointerPhase::Down, 0, centre});
    w.Frame();
    // The reading is taken again after the frame that delivers the press, so idle spin from before
    // the touch does not count against the resting finger.
    before = Yaw(planes);
    w.Frames(30);
    EXPECT_NEAR(Yaw(planes), before, 0.01f) << "a finger resting on the plane holds it";
    // The two moves get a frame each, so the drag arrives as two steps of 120 and not as a single
    // jump.
    Input::QueuePointer({PointerPhase::Move, 0, centre + Vector2{120, 0}});
    w.Frame();
    Input::QueuePointer({PointerPhase::Move, 0, centre + Vector2{240, 0}});
    w.Frame();
    EXPECT_GT(Yaw(planes) - before, 1.0f) << "dragged to the right, the plane turns right";
    // Released where the last move ended, so the release itself adds no further drag.
    Input::QueuePointer({PointerPhase::Up, 0, centre + Vector2{240, 0}});
    w.Frame();
    EXPECT_FALSE(drag->isPressed());
}

// The screen rectangle of an entity: {left, bottom, right, top}.
struct Box {
    float l, b, r, t;
};
Box ScreenBox(const char* path) {
    Entity* e = Entity::Find(path);
    EXPECT_NE(e, nullptr) << path;
    // The expectation above has already failed the test. The zero box only lets the remaining
    // checks run without a null pointer.
    if (!e) return {};
    const auto c = e->GetComponent<RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 are opposite each other, lower left and upper right, so these two are enough
    // for the rectangle.
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}
// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// 10 and one starting at 10 pass.
bool Overlap(const Box& a, const Box& b) { return a.l < b.r && b.l < a.r && a.b < b.t && b.b < a.t; }

TEST(SelectionScenes, PlaneSelection_TheInformationSheetCoversNoControlOnAnyScreen) {
    // The sizes cover three shapes: 16:9, 4:3 and an extra-wide one. The first two appear at two
    // resolutions each, which would show a layout that depends on pixels and not on shape.
    const struct {
        int width, height;
    } sizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {3840, 2160}, {1440, 1080}};
    const char* controls[] = {"PlaneSelection/Canvas/Hangar/Prev", "PlaneSelection/Canvas/Hangar/Next",
                              "PlaneSelection/Canvas/Hangar/Name", "PlaneSelection/Canvas/Hangar/Play",
                              "PlaneSelection/Canvas/Hangar/Locked", "PlaneSelection/Canvas/Top"};
    for (const auto& size : sizes) {
        SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
        TestWorld w;
        // Set before the scene is opened, so the canvas is laid out for this size when the
        // rectangles are read.
        Screen::SetSize(size.width, size.height);
        Open(w, 4);
        const std::vector<Box> sheet = {ScreenBox("PlaneSelection/Canvas/Info"),
                                        ScreenBox("PlaneSelection/Canvas/InfoButton")};
        for (const char* c : controls)
            for (const Box& s : sheet) EXPECT_FALSE(Overlap(s, ScreenBox(c))) << c;
    }
}

}  // namespace
}  // namespace sky

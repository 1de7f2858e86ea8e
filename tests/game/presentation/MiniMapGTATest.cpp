/*
 * Builds a small canvas with a minimap and checks where the map, the player's arrow and a target's
 * icon end up after the map has updated. `MapRig` creates the camera, the plane, the target and
 * the nested rectangles, then hands them to the map component. Tests move the world objects or
 * change map settings, run frames, and read the resulting rectangle positions. World x and z
 * become map x and y at a tenth of their size, and height plays no part.
 */
#include "game/presentation/MiniMapGTA.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/device/Device.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// A 200×200 view in the corner of a 1920×1080 canvas (one unit a pixel)
// over a 1000×1000 map of 10,000 world units: a tenth of a unit per metre.
struct MapRig {
    MiniMapGTA* map = nullptr;
    RectTransform* view = nullptr;
    // The mask is the parent of the map, while the target's icon is a child of the view. Icon
    // positions are therefore measured from the middle of the view and do not shift with the map.
    RectTransform* mask = nullptr;
    RectTransform* mapRect = nullptr;
    Entity* plane = nullptr;
    Entity* camera = nullptr;
    Entity* target = nullptr;
    Image* targetIcon = nullptr;

    static RectTransform* Rect(Entity* e, Vector2 anchor, Vector2 size, Vector2 at = {}) {
        auto* r = e->AddComponent<RectTransform>();
        // With both anchors on the same point, `sizeDelta` is the actual size of the rectangle and
        // not an offset from its parent.
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = size;
        r->anchoredPosition = at;
        return r;
    }

    explicit MapRig(TestWorld& w, bool circular = true) {
        Screen::SetSize(1920, 1080);
        camera = w.Create("Camera");
        // The map is not handed this camera anywhere in the rig; the tag marks it as the main one.
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        plane = w.Create("Plane");
        target = w.Create("Target");

        Entity* canvas = w.Create("Canvas");
        canvas->AddComponent<Canvas>();
        Entity* holder = w.Create("MiniMap", canvas);
        Rect(holder, {0, 0}, {200, 200}, {300, 200});
        Entity* viewE = w.Create("View", holder);
        view = Rect(viewE, {0, 0}, {200, 200}, {100, 100});
        viewE->AddComponent<Mask>();
        Entity* maskE = w.Create("Mask", holder);
        // Starts at 10 by 10 and without a `Mask`, so the size and the component found after the
        // first frame must come from the map.
        mask = Rect(maskE, {0, 0}, {10, 10});
        Entity* mapE = w.Create("Map", maskE);
        mapRect = Rect(mapE, {0.5f, 0.5f}, {1000, 1000});
        Entity* playerE = w.Create("Player", mapE);
        Rect(playerE, {0.5f, 0.5f}, {20, 20});
        Entity* dummyE = w.Create("Dummy", mapE);
        Rect(dummyE, {0.5f, 0.5f}, {20, 20});
        Entity* iconE = w.Create("TargetIcon", viewE);
        Rect(iconE, {0.5f, 0.5f}, {20, 20});
        targetIcon = iconE->AddComponent<Image>();

        map = mapE->AddComponent<MiniMapGTA>();
        map->viewArea = view;
        map->maskRect = mask;
        map->playerIcon = playerE->AddComponent<Image>();
        map->dummyIcon = dummyE->AddComponent<Image>();
        map->player = &plane->transform();
        map->targets.push_back({&target->transform(), targetIcon});
        // 10,000 world units across a map 1,000 wide give the factor 0.1 that the expected
        // positions rely on.
        map->terrainScale = {10000, 10000};
        map->cirularView = circular;
    }
    Vector2 Icon() const { return targetIcon->GetComponent<RectTransform>()->anchoredPosition; }
};

// Allows half a canvas unit per axis, which absorbs rounding in the layout and rotation maths.
void ExpectNear(Vector2 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what;
    EXPECT_NEAR(got.y, want.y, 0.5f) << what;
}

TEST(MiniMapGTA, MiniMapGTA_MovesTheMaskOverTheViewAndSwitchesTheMasks) {
    TestWorld world;
    MapRig r(world);
    world.Frame();
    // The view's own mask is switched off and the one on the mask rectangle takes over, with the
    // size and place of the view.
    EXPECT_FALSE(r.view->GetComponent<Mask>()->enabled());
    ASSERT_NE(r.mask->GetComponent<Mask>(), nullptr);
    EXPECT_TRUE(r.mask->GetComponent<Mask>()->enabled());
    ExpectNear(r.mask->sizeDelta, {200, 200}, "size");
    ExpectNear(r.mask->anchoredPosition, {100, 100}, "position");
}

// Wherever the plane is and however the camera turns, its arrow sits in the
// middle of the view; a far target waits on the rim in its direction as the
// camera sees it.
TEST(MiniMapGTA, MiniMapGTA_KeepsThePlaneCentredAndFarTargetsOnTheRim) {
    // In the first three cases the target is 4,000 or 5,000 units away, which is 400 or 500 on the
    // map and beyond the rim at 100, so only its direction counts. In the last, (300, 400) becomes
    // (30, 40), 50 from the middle, and is left unclamped.
    struct Case {
        float cameraYaw;
        Vector3 plane, target;
        Vector2 icon;
    } cases[] = {
        {0, {2000, 50, 1000}, {2000, 0, 6000}, {0, 100}},     // ahead, north
        {90, {2000, 50, 1000}, {2000, 0, 6000}, {-100, 0}},   // looking east: north is on the left
        {180, {-3000, 50, 0}, {-3000, 0, 4000}, {0, -100}},   // looking south: north behind
        {0, {0, 50, 0}, {300, 0, 400}, {30, 40}},             // near: inside the view, as it is
    };
    for (const Case& k : cases) {
        TestWorld world;
        MapRig r(world);
        r.camera->transform().SetRotation(Quaternion::Euler(0, k.cameraYaw, 0));
        r.plane->transform().SetPosition(k.plane);
        r.target->transform().SetPosition(k.target);
        world.Frames(2);
        Vector2 local;
        // The arrow is a child of the moving map, so its own anchored position says nothing about
        // the view. Going through screen coordinates gives its place relative to the view's
        // middle.
        const Vector2 arrow = r.map->playerIcon->GetComponent<RectTransform>()->ScreenPosition();
        ASSERT_TRUE(r.view->ScreenToLocal(arrow, local));
        ExpectNear(local, {0, 0}, "the arrow in the middle");
        ExpectNear(r.Icon(), k.icon, "the target's icon");
    }
}

TEST(MiniMapGTA, MiniMapGTA_ClampsTargetsOntoTheCircleOrIntoTheRectangle) {
    TestWorld world;
    MapRig round(world, true);
    world.Frame();
    // (300, 400) has length 500, so scaling by 100 / 500 gives (60, 80) and keeps the direction.
    ExpectNear(round.map->ClampToView({300, 400}), {60, 80}, "circle");
    ExpectNear(round.map->ClampToView({30, -40}), {30, -40}, "inside");
    // The shape is read at each call, so the switch works without another frame. In a rectangle
    // each axis is limited on its own to 100 either way: (350, 40) keeps its y of 40, and the
    // direction changes.
    round.map->cirularView = false;
    ExpectNear(round.map->ClampToView({350, 40}), {100, 40}, "past the right edge, y inside");
    ExpectNear(round.map->ClampToView({-350, -900}), {-100, -100}, "past a corner");
}

TEST(MiniMapGTA, MiniMapGTA_HidesTheIconOfADestroyedTargetForGood) {
    TestWorld world;
    MapRig r(world);
    world.Frame();
    EXPECT_TRUE(r.targetIcon->entity().activeSelf());
    Destroy(r.target);
    world.Frames(2);
    EXPECT_FALSE(r.targetIcon->entity().activeSelf());
    // Hiding is repeated while the target is gone, so an icon switched on from outside disappears
    // again in the next frame.
    r.targetIcon->entity().SetActive(true);  // shown again by someone else
    world.Frame();
    EXPECT_FALSE(r.targetIcon->entity().activeSelf());
}

// Inverting x moves the map by the view's width and leaves the arrow's own
// place on the map alone.
TEST(MiniMapGTA, MiniMapGTA_InvertingAnAxisFlipsOnlyTheHalfSizeCorrection) {
    Vector2 mapAt[2], arrowAt[2];
    // Runs the same scene twice, normal and then inverted, in separate worlds, and compares the
    // two results.
    for (int inverted = 0; inverted < 2; ++inverted) {
        TestWorld world;
        MapRig r(world);
        r.map->invertX_Axis = inverted == 1;
        r.plane->transform().SetPosition({1200, 0, -800});
        world.Frame();
        EXPECT_EQ(r.map->iX, inverted ? -1 : 1);
        EXPECT_EQ(r.map->iY, 1);
        mapAt[inverted] = r.mapRect->anchoredPosition;
        arrowAt[inverted] = r.map->playerIcon->GetComponent<RectTransform>()->anchoredPosition;
    }
    // Half the view's width, 100, enters the map position with the sign `iX`. Flipping that sign
    // moves the map by 2 × 100 = 200, and y stays put because `iY` is still 1.
    EXPECT_NEAR(mapAt[1].x - mapAt[0].x, 200, 0.5f);
    EXPECT_NEAR(mapAt[1].y, mapAt[0].y, 0.5f);
    ExpectNear(arrowAt[1], arrowAt[0], "the arrow's map point");
    ExpectNear(arrowAt[0], {120, -80}, "a tenth of its world position");
}

}  // namespace
}  // namespace sky

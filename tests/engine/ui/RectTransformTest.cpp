/*
 * Checks how the window size, the canvas scale and nested rectangles turn into screen positions,
 * and how screen points turn back into local ones. Layout is in canvas units from a 1920x1080
 * reference; world corners and screen points are in pixels, so expected values are units times the
 * canvas scale. No test runs a frame: a changed window size, anchor or transform has to show in
 * the next query. The last test also covers conversions that must fail.
 */
#include <gtest/gtest.h>

#include "engine/device/Device.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace sky;
using namespace sky::uitest;

namespace {

// The tolerance of a thousandth leaves room for float rounding in the scale and rotation.
void ExpectNear(Vector2 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST(Canvas_Scale, FollowsTheWindow) {
    // At match 0 the scale is the width ratio, at 1 the height ratio, and at 0.5 their geometric
    // mean. For 1080x1920 the ratios are 0.5625 and 1.7778, whose product is 1, so the scale is 1;
    // for 2560x1080 it is the square root of 1.3333, about 1.1547.
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1920, 1080, 0.5f, 1},       {1280, 720, 0.5f, 2.0f / 3}, {3840, 2160, 0.5f, 2},
        {1080, 1920, 0.5f, 1},       {1080, 1920, 0, 0.5625f},    {1080, 1920, 1, 1920.0f / 1080},
        {2560, 1080, 0.5f, 1.1547f},
    };
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f) << c.w << "x" << c.h << " match " << c.match;
        // Whatever the match, the canvas's width in units times its scale must give back the
        // window's width in pixels.
        EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), c.w, 1e-2f);
    }
}

TEST(RectTransform_Layout, AnchorsPivotAndWindowSize) {
    TestWorld world;
    Screen::SetSize(1280, 720);  // scale 2/3
    Canvas* canvas = MakeCanvas();

    // Pinned to the top-right corner with a 20-unit margin.
    auto* corner = Entity::Create("Corner", &canvas->entity())->AddComponent<RectTransform>();
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->pivot = {1, 1};
    corner->anchoredPosition = {-20, -20};
    corner->sizeDelta = {200, 100};
    // Corners run bottom-left, top-left, top-right. The top-right one is (1920 - 20, 1080 - 20) =
    // (1900, 1060) units, and the other is 200 by 100 less.
    auto c = corner->GetWorldCorners();
    ExpectNear(c[0], {1700 * 2.0f / 3, 960 * 2.0f / 3}, "corner bottom-left");
    ExpectNear(c[2], {1900 * 2.0f / 3, 1060 * 2.0f / 3}, "corner top-right");

    // Stretched over the canvas less a margin, then a child centred at its bottom.
    auto* panel = Entity::Create("Panel", &canvas->entity())->AddComponent<RectTransform>();
    panel->StretchToParent();
    // On a stretched rectangle sizeDelta is added to the parent's size, hence 1920 - 100 = 1820
    // and 1080 - 50 = 1030.
    panel->sizeDelta = {-100, -50};
    EXPECT_FLOAT_EQ(panel->rect().width, 1820);
    EXPECT_FLOAT_EQ(panel->rect().height, 1030);
    // A plain entity in between passes its parent's rectangle on.
    Entity* group = Entity::Create("Buttons", &panel->entity());
    auto* bar = Entity::Create("Bar", group)->AddComponent<RectTransform>();
    bar->anchorMin = bar->anchorMax = {0.5f, 0};
    bar->pivot = {0.5f, 0};
    bar->anchoredPosition = {0, 10};
    bar->sizeDelta = {300, 60};
    // The panel is centred, so its bottom is at 25 units and the bar's at 25 + 10 = 35. The bar's
    // left edge is 960 - 300 / 2 = 810.
    ExpectNear(bar->GetWorldCorners()[0], {810 * 2.0f / 3, 35 * 2.0f / 3}, "bar bottom-left");
    ExpectNear(bar->ScreenCenter(), {960 * 2.0f / 3, 65 * 2.0f / 3}, "bar centre");

    // Back at the reference size the same layout is one unit per pixel.
    Screen::SetSize(1920, 1080);
    ExpectNear(corner->GetWorldCorners()[2], {1900, 1060}, "corner at reference size");
}

TEST(RectTransform_Layout, RotationAndScaleComeFromTheTransform) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    auto* box = Entity::Create("Box", &canvas->entity())->AddComponent<RectTransform>();
    box->sizeDelta = {100, 50};  // centred on the screen centre (960, 540)
    box->transform().SetLocalEulerAngles({0, 0, 90});
    box->transform().SetLocalScale({2, 2, 1});

    // Scaled, the box is 200 by 100, so its bottom-left corner is (-100, -50) from the centre. A
    // left quarter turn makes that (50, -100), which lands on (1010, 440). Corners keep their
    // names from before the turn.
    auto c = box->GetWorldCorners();
    ExpectNear(c[0], {1010, 440}, "bottom-left corner turned a quarter to the left");
    ExpectNear(c[1], {910, 440}, "top-left");
    ExpectNear(c[2], {910, 640}, "top-right");
    EXPECT_FLOAT_EQ(box->rect().width, 100) << "the rectangle itself is unscaled";

    Vector2 local;
    // The point is 60 pixels above the centre; undoing the turn and the scale of 2 gives 30 along
    // local x.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {960, 600}, local));
    ExpectNear(local, {30, 0}, "screen up is local +x after a left quarter turn");
    // Turned, the box reaches 100 pixels up and down but only 50 sideways, so 90 up is inside and
    // 100 to the right is outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {960, 630}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {1060, 540}));
}

TEST(RectTransformUtility_ScreenPoint, ConvertsOrSaysItCannot) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    auto* bg = Entity::Create("Stick", &canvas->entity())->AddComponent<RectTransform>();
    bg->sizeDelta = {200, 200};

    Vector2 local{-7, -7};
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(bg, {1010, 590}, local));
    ExpectNear(local, {50, 50}, "relative to the centre pivot");
    // Outside the rectangle still converts.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(bg, {0, 0}, local));
    ExpectNear(local, {-960, -540}, "far outside");

    // The centre is now (480, 270), so a point 25 pixels away on each axis is 50 units away.
    Screen::SetSize(960, 540);  // half size: one pixel is two units
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(bg, {505, 295}, local));
    ExpectNear(local, {50, 50}, "half-size window");

    // A value no conversion here would give, put back before each case, shows that a failed call
    // leaves the output alone.
    const Vector2 untouched{-7, -7};
    struct Case {
        const char* what;
        const RectTransform* rect;
    };
    auto* loose = Entity::Create("NoCanvas")->AddComponent<RectTransform>();
    auto* flat = Entity::Create("Flat", &canvas->entity())->AddComponent<RectTransform>();
    // A zero x scale squashes the rectangle to a line, so no single local point can be worked back
    // from the screen.
    flat->transform().SetLocalScale({0, 1, 1});
    for (const Case& c : {Case{"no rectangle", nullptr}, Case{"no canvas above", loose}, Case{"scaled to nothing", flat}}) {
        local = untouched;
        EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(c.rect, {100, 100}, local)) << c.what;
        EXPECT_EQ(local, untouched) << c.what;
    }
    Vector2 centre;
    EXPECT_FALSE(RectTransformUtility::ScreenCenterOf(&loose->entity(), centre));
    EXPECT_FALSE(RectTransformUtility::ScreenCenterOf(&canvas->entity(), centre)) << "a canvas without a rectangle";
}

}  // namespace

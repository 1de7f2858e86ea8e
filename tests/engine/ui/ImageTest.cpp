/*
 * Checks which part of a filled image counts as filled, and what text a label shows, by asking the
 * components directly; no frame is run and no pixels are compared. The fill tests build their
 * images through one helper, then probe points given as fractions of the image, with (0, 0) at the
 * bottom left. Radial fills are probed by point alone, while straight fills also have their cut
 * rectangle compared. The last test covers the label's upper-case switch.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestKit.hpp"

using namespace sky;
using namespace sky::uitest;

namespace {

// Each call makes a canvas of its own, so a loop over cases leaves earlier images in the world
// without them sharing a parent. The amount goes through SetFillAmount, which clamps it.
Image* FilledImage(FillMethod method, int origin, bool clockwise, float amount) {
    auto* img = MakeImage(&MakeCanvas()->entity(), "Meter", {0, 0}, {100, 100});
    img->type = ImageType::Filled;
    img->fillMethod = method;
    img->fillOrigin = origin;
    img->fillClockwise = clockwise;
    img->SetFillAmount(amount);
    return img;
}

// A point is filled once the sweep has passed its angle about the centre. Clockwise from the
// bottom, (0.3, 0.1) lies about 27 degrees on, 0.07 of a turn, and its mirror (0.7, 0.1) about 333
// degrees, 0.93 of a turn. That is why 0.9 misses the mirror point and 0.99 reaches it.
TEST(Image_Fill, RadialSweepsFromTheOrigin) {
    // Points just past each compass direction, seen on a y-up screen.
    constexpr Vector2 bottomLeft{0.3f, 0.1f}, bottomRight{0.7f, 0.1f}, topRight{0.7f, 0.9f}, leftUp{0.1f, 0.6f},
        rightDown{0.9f, 0.4f};
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        Vector2 at;
        bool filled;
    } cases[] = {
        // From the bottom, clockwise: bottom → left → top → right.
        {0, true, 0.25f, bottomLeft, true},
        {0, true, 0.25f, bottomRight, false},
        {0, true, 0.25f, leftUp, false},
        {0, true, 0.5f, leftUp, true},
        {0, true, 0.9f, bottomRight, false},
        {0, true, 0.99f, bottomRight, true},
        // Counter-clockwise mirrors it.
        {0, false, 0.25f, bottomRight, true},
        {0, false, 0.25f, bottomLeft, false},
        // From the top, clockwise: the right half first.
        {2, true, 0.5f, topRight, true},
        {2, true, 0.5f, rightDown, true},
        {2, true, 0.5f, leftUp, false},
        {1, true, 0.25f, rightDown, true},
        {1, true, 0.25f, topRight, false},
        // Empty and full.
        {0, true, 0.0f, bottomLeft, false},
        {0, true, 1.0f, bottomRight, true},
    };
    TestWorld world;
    for (const Case& c : cases) {
        Image* img = FilledImage(FillMethod::Radial360, c.origin, c.clockwise, c.amount);
        EXPECT_EQ(img->IsFilledAt(c.at), c.filled)
            << "origin " << c.origin << (c.clockwise ? " cw " : " ccw ") << c.amount << " at " << c.at.x << "," << c.at.y;
    }
}

// With origin 1 the filled part ends at the far edge, so an amount of 0.3 starts at 1 - 0.3 = 0.7.
// The probes sit 0.1 to either side of the cut.
TEST(Image_Fill, HorizontalAndVerticalGrowFromTheirEdge) {
    struct Case {
        FillMethod method;
        int origin;
        Rect expect;
        Vector2 in, out;
    } cases[] = {
        {FillMethod::Horizontal, 0, Rect(0, 0, 0.3f, 1), {0.2f, 0.5f}, {0.4f, 0.5f}},
        {FillMethod::Horizontal, 1, Rect(0.7f, 0, 0.3f, 1), {0.8f, 0.5f}, {0.6f, 0.5f}},
        {FillMethod::Vertical, 0, Rect(0, 0, 1, 0.3f), {0.5f, 0.2f}, {0.5f, 0.4f}},
        {FillMethod::Vertical, 1, Rect(0, 0.7f, 1, 0.3f), {0.5f, 0.8f}, {0.5f, 0.6f}},
    };
    TestWorld world;
    for (const Case& c : cases) {
        Image* img = FilledImage(c.method, c.origin, true, 0.3f);
        Rect r = img->FilledUvRect();
        EXPECT_NEAR(r.x, c.expect.x, 1e-6f);
        EXPECT_NEAR(r.y, c.expect.y, 1e-6f);
        EXPECT_NEAR(r.width, c.expect.width, 1e-6f);
        EXPECT_NEAR(r.height, c.expect.height, 1e-6f);
        EXPECT_TRUE(img->IsFilledAt(c.in));
        EXPECT_FALSE(img->IsFilledAt(c.out));
    }
}

TEST(Image_Fill, AmountIsClampedAndOnlyFilledImagesCut) {
    TestWorld world;
    Image* img = FilledImage(FillMethod::Horizontal, 0, true, 1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0);
    EXPECT_FALSE(img->IsFilledAt({0.5f, 0.5f}));
    // The amount is still 0 here, so only the type can make the centre count as filled.
    img->type = ImageType::Simple;
    EXPECT_TRUE(img->IsFilledAt({0.5f, 0.5f}));
}

TEST(Text_Display, UpperCaseAndDump) {
    TestWorld world;
    auto* t = MakeRect(&MakeCanvas()->entity(), "Label", {0, 0}, {100, 20})->entity().AddComponent<Text>();
    t->text = "Level 3 – go!";
    EXPECT_EQ(t->DebugInfo(), "Level 3 – go!");
    // The text is not assigned again after the switch, and the dash, which is not ASCII, has to
    // come through unchanged.
    t->upperCase = true;
    EXPECT_EQ(t->displayText(), "LEVEL 3 – GO!");
    EXPECT_EQ(t->DebugInfo(), "LEVEL 3 – GO!");
}

}  // namespace

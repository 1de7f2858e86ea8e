/*
 * Drives a slider through its setters and through queued pointer events, and checks the value, the
 * notifications and the anchors of the fill and handle. The value tests need only a bare slider;
 * the drag tests build a Throttle, which adds the parts a pointer moves. A pointer event has no
 * effect until the world runs a frame, so each drag step queues an event, runs a frame and then
 * reads the value. Positions are chosen so that the distance along the 400-unit track divides into
 * simple fractions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/ui/UiTestKit.hpp"

using namespace sky;
using namespace sky::uitest;

namespace {

// One slider serves all the rows, so each row must set both limits and the rounding flag before it
// sets a value. With whole numbers 3.4 gives 3, 3.6 gives 4, and 12 is held at 10. A NaN must end
// at the minimum, since a plain comparison with either limit would let it through.
TEST(Slider_Value, ClampedAndRounded) {
    struct Case {
        float min, max;
        bool whole;
        float set, expect;
    } cases[] = {
        {0, 1, false, 0.4f, 0.4f},   {0, 1, false, 1.5f, 1},      {0, 1, false, -0.2f, 0},
        {1, 2, false, 1.25f, 1.25f}, {1, 2, false, 0, 1},         {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.6f, 4},      {0, 10, true, 12, 10},       {0, 1, false, std::nanf(""), 0},
    };
    TestWorld world;
    auto* s = MakeRect(&MakeCanvas()->entity(), "Slider", {0, 0}, {200, 20})->entity().AddComponent<Slider>();
    for (const Case& c : cases) {
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expect) << c.min << ".." << c.max << " set " << c.set;
    }
    // Narrowing the range later keeps the value inside it.
    s->minValue = 0;
    // The last row left the range at 0..1, so the maximum has to grow before SetValue(8), or the 8
    // would be stored as 1.
    s->maxValue = 10;
    s->wholeNumbers = false;
    s->SetValue(8);
    s->maxValue = 5;
    EXPECT_FLOAT_EQ(s->value(), 5);
}

// The comparison is made on the clamped value: 7 becomes 1 and is heard, then 3 also becomes 1 and
// is not. The silent setter changes the value to 0.2 but adds no entry.
TEST(Slider_Value, ListenersHearChangesOnly) {
    TestWorld world;
    auto* s = MakeRect(&MakeCanvas()->entity(), "Slider", {0, 0}, {200, 20})->entity().AddComponent<Slider>();
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    s->SetValue(0.5f);
    s->SetValue(0.5f);
    s->SetValue(7);  // clamps to 1
    s->SetValue(3);  // still 1: no change
    s->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(s->value(), 0.2f);
}

// A horizontal slider at (100,100) 400×40 with the usual parts: a fill area
// holding the fill, and a handle slide area holding the handle.
struct Throttle {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    explicit Throttle(Slider::Direction dir = Slider::Direction::LeftToRight) {
        Canvas* canvas = MakeCanvas();
        bool across = dir == Slider::Direction::LeftToRight || dir == Slider::Direction::RightToLeft;
        // The long side follows the direction, so both layouts have a 400-unit track starting at
        // 100 and a press can be worked out the same way on either axis.
        Vector2 size = across ? Vector2{400, 40} : Vector2{40, 400};
        RectTransform* root = MakeRect(&canvas->entity(), "Slider", {100, 100}, size);
        root->entity().AddComponent<Image>();
        RectTransform* area = MakeRect(&root->entity(), "Handle Slide Area", {0, 0}, {0, 0});
        area->StretchToParent();
        handle = MakeRect(&area->entity(), "Handle", {0, 0}, {20, 20});
        // MakeRect puts the pivot in the corner. A centred pivot puts the middle of the 20-unit
        // handle on its anchor; otherwise its centre would be 10 units off the value's point.
        handle->pivot = {0.5f, 0.5f};
        handle->entity().AddComponent<Image>();
        RectTransform* fillArea = MakeRect(&root->entity(), "Fill Area", {0, 0}, {0, 0});
        fillArea->StretchToParent();
        fill = MakeRect(&fillArea->entity(), "Fill", {0, 0}, {0, 0});
        fill->StretchToParent();
        fill->entity().AddComponent<Image>();
        slider = root->entity().AddComponent<Slider>();
        slider->direction = dir;
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->SetValueWithoutNotify(0);
    }
};

// The value is the distance from the left edge over the width: (200 - 100) / 400 = 0.25, then 300
// / 400 = 0.75, and 800 / 400 = 2 is clamped to 1.
TEST(Slider_Drag, PressAndDragSetTheValue) {
    TestWorld world;
    Throttle t;
    std::vector<float> heard;
    t.slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    Down({200, 120});  // a quarter along
    world.Frame();
    EXPECT_FLOAT_EQ(t.slider->value(), 0.25f);
    Move({400, 125});
    world.Frame();
    EXPECT_FLOAT_EQ(t.slider->value(), 0.75f);
    Move({900, 300});  // past the end and off the slider: still dragging, clamped
    world.Frame();
    EXPECT_FLOAT_EQ(t.slider->value(), 1.0f);
    Up({900, 300});
    world.Frame();
    // The release is at the last drag point, so it adds no fourth entry.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f}));

    // The fill covers the value's share, the handle sits at it.
    EXPECT_FLOAT_EQ(t.fill->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(t.handle->anchorMin.x, 1.0f);
    // No frame runs between this call and the checks: setting the value moves the fill and handle
    // at once. The handle centre is then at 100 + 160 = 260.
    t.slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(t.fill->anchorMax.x, 0.4f);
    EXPECT_NEAR(t.handle->ScreenCenter().x, 100 + 0.4f * 400, 1e-3f);
}

// The press at x 200 is 0.25 from the left and 0.75 from the right; y 400 is 0.75 from the bottom
// and 0.25 from the top. The minimum of 1 is added to that share.
TEST(Slider_Drag, DirectionsAndWholeNumbers) {
    struct Case {
        Slider::Direction dir;
        Vector2 press;
        float expect;
    } cases[] = {
        {Slider::Direction::LeftToRight, {200, 120}, 1.25f},
        {Slider::Direction::RightToLeft, {200, 120}, 1.75f},
        {Slider::Direction::BottomToTop, {120, 400}, 1.75f},
        {Slider::Direction::TopToBottom, {120, 400}, 1.25f},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Throttle t(c.dir);
        t.slider->minValue = 1;  // the settings scale: 1 off, 2 on
        t.slider->maxValue = 2;
        Down(c.press);
        Up(c.press);
        world.Frame();
        EXPECT_FLOAT_EQ(t.slider->value(), c.expect) << static_cast<int>(c.dir);

        // The same press now has to land on a whole step: 1.25 gives 1 and 1.75 gives 2.
        t.slider->wholeNumbers = true;
        Down(c.press);
        Up(c.press);
        world.Frame();
        EXPECT_FLOAT_EQ(t.slider->value(), std::round(c.expect)) << static_cast<int>(c.dir);
    }
}

// A round trip: the point computed for a value, when tapped, must give that value back, at both
// ends of the track too. The tolerance allows for float error on the way through screen units.
TEST(Slider_Drag, ScreenPointForValueLandsOnThatValue) {
    TestWorld world;
    Throttle t;
    for (float v : {0.0f, 0.3f, 0.9f, 1.0f}) {
        Tap(world, t.slider->ScreenPointForValue(v));
        EXPECT_NEAR(t.slider->value(), v, 1e-5f);
    }
}

TEST(Slider_Drag, NonInteractableIgnoresThePointer) {
    TestWorld world;
    Throttle t;
    t.slider->SetValue(0.5f);
    t.slider->interactable = false;
    // On a slider that reacts, this tap would give (480 - 100) / 400 = 0.95.
    Tap(world, {480, 120});
    EXPECT_FLOAT_EQ(t.slider->value(), 0.5f);
}

}  // namespace

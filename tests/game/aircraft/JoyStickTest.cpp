/*
 * Feeds pointer events to an on-screen stick and checks the input vector and the knob position.
 * Points are chosen in the background's own units and converted to screen pixels, so the same
 * expected numbers hold at both screen sizes. The vector is static and shared by all sticks, which
 * is why the tests read it from the class rather than from an instance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/Device.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

// A 300×240 stick background in the middle of a canvas, its knob the first child.
struct StickRig {
    Canvas* canvas = nullptr;
    RectTransform* bg = nullptr;
    RectTransform* knob = nullptr;
    JoyStick* stick = nullptr;
    // The background stays inactive until its image, the knob and the knob's image exist. JoyStick
    // finds both images itself, as the test asserts, so they must be there when it wakes.
    StickRig() {
        Entity* c = Entity::Create("Controls");
        canvas = c->AddComponent<Canvas>();
        Entity* b = Entity::Create("Stick", c);
        b->SetActive(false);
        bg = b->AddComponent<RectTransform>();
        bg->sizeDelta = {300, 240};
        b->AddComponent<Image>();
        Entity* k = Entity::Create("Knob", b);
        knob = k->AddComponent<RectTransform>();
        knob->sizeDelta = {80, 80};
        k->AddComponent<Image>();
        stick = b->AddComponent<JoyStick>();
        b->SetActive(true);
    }
    // Screen pixels of a point in the background's own canvas units.
    Vector2 At(Vector2 local) const {
        Vector2 s;
        // A failed conversion is reported here, so it does not pass silently as a press at the
        // wrong place.
        EXPECT_TRUE(bg->LocalToScreen(local, s));
        return s;
    }
};

void ExpectNear(Vector2 a, Vector2 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

TEST(JoyStick_Pointer, PressDragAndReleaseDriveTheInputVectorAndTheKnob) {
    // Two aspect ratios, 16:9 and 16:10, show that the result does not depend on canvas scale.
    for (Vector2 screen : {Vector2{1920, 1080}, Vector2{1280, 800}}) {
        TestWorld world;
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        StickRig r;
        world.Frame();
        ASSERT_EQ(r.stick->bgIMG, r.bg->GetComponent<Image>());
        ASSERT_EQ(r.stick->stickIMG, r.knob->GetComponent<Image>());

        // A press a quarter of the width right of centre: x = 2 × 75 / 300.
        Input::QueuePointer({PointerPhase::Down, 1, r.At({75, 0})});
        world.Frame();
        ExpectNear(JoyStick::inputVector, {0.5f, 0}, 1e-3f, "press acts like a drag");
        ExpectNear(r.knob->anchoredPosition, {50, 0}, 0.05f, "a third of the size per unit");

        // Each axis is divided by half its own size: -30 / 150 = -0.2 and -48 / 120 = -0.4. The
        // knob then moves a third of the size per unit: -0.2 × 100 = -20 and -0.4 × 80 = -32.
        Input::QueuePointer({PointerPhase::Move, 1, r.At({-30, -48})});
        world.Frame();
        ExpectNear(JoyStick::inputVector, {-0.2f, -0.4f}, 1e-3f, "each axis by its own size");
        ExpectNear(r.knob->anchoredPosition, {-20, -32}, 0.05f, "knob");

        // The raw value is 600 / 150 = 4 and 480 / 120 = 4. Scaling (4, 4) to length 1 gives about
        // 0.707 on each axis; clamping the axes separately would give (1, 1).
        Input::QueuePointer({PointerPhase::Move, 1, r.At({600, 480})});
        world.Frame();
        const float d = std::sqrt(0.5f);
        ExpectNear(JoyStick::inputVector, {d, d}, 1e-3f, "held to length 1 far outside");
        EXPECT_NEAR(JoyStick::inputVector.magnitude(), 1, 1e-4f);

        Input::QueuePointer({PointerPhase::Up, 1, r.At({600, 480})});
        world.Frame();
        // Zero tolerance: release must reset the values exactly, even with the pointer still far
        // outside.
        ExpectNear(JoyStick::inputVector, {0, 0}, 0, "released");
        ExpectNear(r.knob->anchoredPosition, {0, 0}, 0, "knob back home");
    }
}

TEST(JoyStick_Pointer, APointThatCannotBeConvertedChangesNothing) {
    TestWorld world;
    // No canvas above the background: the screen point has no local place.
    Entity* b = Entity::Create("LooseStick");
    b->AddComponent<RectTransform>();
    b->AddComponent<Image>();
    Entity::Create("Knob", b)->AddComponent<RectTransform>();
    Entity::Find("LooseStick/Knob")->AddComponent<Image>();
    auto* stick = b->AddComponent<JoyStick>();
    // A nonzero start value tells "left alone" apart from "reset to zero". The handler is called
    // directly, so no canvas or event routing is needed.
    JoyStick::inputVector = {0.3f, 0.1f};
    PointerEventData e;
    e.position = {10, 10};
    stick->OnDrag(e);
    EXPECT_FLOAT_EQ(JoyStick::inputVector.x, 0.3f);
    EXPECT_FLOAT_EQ(JoyStick::inputVector.y, 0.1f);
}

}  // namespace

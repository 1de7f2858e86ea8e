#include "game/camera/TouchDrag.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// The model's turn about the up axis, in degrees, from where it started.
float Yaw(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

struct Turntable {
    Entity* model = nullptr;
    TouchDrag* drag = nullptr;
    explicit Turntable(TestWorld& w, float speed) {
        model = w.Create("Plane");
        drag = w.Create("Surface")->AddComponent<TouchDrag>();
        drag->Target = &model->transform();
        drag->Speed = speed;
    }
};

TEST(TouchDragTest, TouchDrag_IdleSpinFollowsSpeedAndAFingerHoldsItStill) {
    struct Case {
        float speed;
        bool pressed;
        float degreesAfterOneSecond;
    };
    const Case cases[] = {{1, false, 5}, {2, false, 10}, {0, false, 0}, {-1, false, -5}, {1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << (c.pressed ? ", pressed" : ""));
        TestWorld w;
        Turntable t(w, c.speed);
        PointerEventData e;
        if (c.pressed) t.drag->OnPointerDown(e);
        w.Frames(60);
        EXPECT_NEAR(Yaw(t.model->transform()), c.degreesAfterOneSecond, 0.05f);
        t.drag->OnPointerUp(e);
        EXPECT_FALSE(t.drag->isPressed());
    }
}

TEST(TouchDragTest, TouchDrag_ADragTurnsByPixelsTimesFrameTimeTimesSpeed) {
    struct Case {
        double fps;
        float speed, dx, dy;
        float degrees;
    };
    const Case cases[] = {
        {60, 1, 100, 0, 100.0f / 60},   // about 1.7 degrees
        {30, 1, 100, 0, 100.0f / 30},   // a slower frame turns it twice as far
        {60, 1, -100, 0, -100.0f / 60}, // a drag to the left turns it left
        {60, 1, 0, 300, 0},             // vertical movement is ignored
        {60, 0, 100, 0, 0},
        {60, -1, 100, 0, -100.0f / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, speed " << c.speed << ", drag " << c.dx << "," << c.dy);
        TestWorld w;
        Turntable t(w, c.speed);
        PointerEventData e;
        t.drag->OnPointerDown(e);  // a drag begins with a press, which stops the idle spin
        w.Frame(1.0 / c.fps);
        const float before = Yaw(t.model->transform());
        e.delta = {c.dx, c.dy};
        t.drag->OnDrag(e);
        EXPECT_NEAR(Yaw(t.model->transform()) - before, c.degrees, 0.01f);
    }
}

}  // namespace
}  // namespace sky

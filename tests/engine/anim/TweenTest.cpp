/*
 * Checks tween sequences by running them on the test world's clock and reading back the transform
 * or float they move. A sequence is built by appending steps, starts without a call to Play, and
 * each step sets out from the value its target has reached. The later tests cover how a sequence
 * ends: by completing, by being killed, or by losing its target or link.
 */
#include "engine/anim/Tween.hpp"

#include <gtest/gtest.h>

#include "engine/anim/TweenSystem.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

struct Owner : Component {};

// A frame length that adds up exactly in binary, so n seconds are n × 32 frames.
constexpr double kDt = 1.0 / 32;

// Roll of a local rotation in -180..180.
float Roll(const Transform& t) { return Mathf::DeltaAngle(0, t.localEulerAngles().z); }

// The world is declared before the flap because members are built in that order: the constructor
// takes the flap's transform out of the world, and the reference is good only as long as the world
// lives.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() : flap(world.Create("Flap")->transform()) {}

    // The flap swing: out to +30° in 2 s, over to -30° in 2 s, yoyo for ever.
    std::shared_ptr<Tween> Swing() {
        auto t = Tween::Sequence();
        t->AppendLocalRotate(flap, Vector3(0, 0, 30), 2).AppendLocalRotate(flap, Vector3(0, 0, -30), 2);
        t->SetLoops(-1, LoopType::Yoyo);
        return t;
    }

    TestWorld world;
    Transform& flap;
};

TEST_F(TweenTest, Tween_YoyoSwingsOutAndBackToTheStartPose) {
    flap.SetLocalEulerAngles({0, 0, 10});
    auto t = Swing();
    struct Mark {
        double at;
        float roll;
    };
    // Forward: 10 → 30 → -30; backward: -30 → 30 → 10; then forward again.
    const Mark marks[] = {{1, 20}, {2, 30}, {3, 0}, {4, -30}, {5, 0}, {6, 30}, {7, 20}, {8, 10}, {9, 20}, {12.5, -15}};
    double now = 0;
    // The marks count from the start, so the loop runs just the difference between two of them. A
    // pass takes 4 seconds: at 12.5 three are complete and the fourth runs backward, 0.5 of 2
    // seconds from -30 towards 30, which gives -15.
    for (const Mark& m : marks) {
        world.GameSeconds(m.at - now, kDt);
        now = m.at;
        EXPECT_NEAR(Roll(flap), m.roll, 0.2f) << "at " << m.at << " s";
    }
    EXPECT_EQ(t->completedLoops(), 3);
    EXPECT_TRUE(t->isActive());
}

// Blending the plain numbers would give (350 + 10) / 2 = 180 at half time.
TEST_F(TweenTest, Tween_TurnsTheShortWayRound) {
    flap.SetLocalEulerAngles({0, 0, 350});
    auto t = Tween::Sequence();
    t->AppendLocalRotate(flap, Vector3(0, 0, 10), 1);
    world.GameSeconds(0.5, kDt);
    EXPECT_NEAR(Roll(flap), 0.0f, 0.2f);  // through 0, not back through 180
}

TEST_F(TweenTest, Tween_PauseHoldsMidSwingAndPlayResumesFromThere) {
    auto t = Swing();
    world.GameSeconds(1, kDt);
    t->Pause();
    EXPECT_FALSE(t->isPlaying());
    world.GameSeconds(3, kDt);
    // Half of the two seconds from 0 to 30 gives 15, and the three paused seconds add nothing.
    EXPECT_NEAR(Roll(flap), 15.0f, 0.2f);
    t->Play();
    world.GameSeconds(1, kDt);
    EXPECT_NEAR(Roll(flap), 30.0f, 0.2f);
}

TEST_F(TweenTest, Tween_RunsOnGameTimeUnlessToldOtherwise) {
    struct Case {
        bool unscaled;
        float x;  // after one real second at time scale 0
    };
    for (const Case& c : {Case{false, 0.0f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(c.unscaled);
        flap.SetLocalPosition({});
        auto t = Tween::Sequence();
        t->AppendLocalMove(flap, {1, 0, 0}, 2).SetUpdate(c.unscaled);
        Time::timeScale = 0;
        world.RealSeconds(1, kDt);
        EXPECT_NEAR(flap.localPosition().x, c.x, 1e-3);
        Time::timeScale = 1;
        // Killed before the next case, or the tween held at time scale 0 would go on moving the
        // same flap once time runs again.
        t->Kill();
    }
}

TEST_F(TweenTest, Tween_FiniteLoopsCompleteOnceAndKillStopsWhereItIs) {
    int completed = 0;
    float value = 0;
    auto t = Tween::Sequence();
    t->AppendLocalMove(flap, {2, 0, 0}, 1)
        .Join()
        .AppendFloat([&] { return value; }, [&](float v) { value = v; }, 10, 0.5f)
        .AppendInterval(0.5f)
        .SetLoops(2, LoopType::Restart)
        .OnComplete([&] { ++completed; });
    // The joined step runs beside the move; the interval comes after both.
    EXPECT_FLOAT_EQ(t->duration(), 1.5f);
    // 0.25 seconds is half of the joined step, so value is 5, but a quarter of the move, so x is
    // 0.5.
    world.GameSeconds(0.25, kDt);
    EXPECT_NEAR(value, 5.0f, 1e-3);
    EXPECT_NEAR(flap.localPosition().x, 0.5f, 1e-3);
    world.GameSeconds(1.5, kDt);  // into the second pass: restarted from the captured start
    EXPECT_NEAR(flap.localPosition().x, 0.5f, 1e-3);
    EXPECT_EQ(completed, 0);
    // 3.25 seconds in all passes the end of both 1.5-second passes. The callback counts once for
    // the whole sequence, not once a pass.
    world.GameSeconds(1.5, kDt);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t->isComplete());
    EXPECT_FALSE(t->isActive());
    EXPECT_FLOAT_EQ(flap.localPosition().x, 2.0f);
    EXPECT_EQ(world.engine().System<TweenSystem>().activeCount(), 0u);

    flap.SetLocalPosition({});
    auto k = Tween::Sequence();
    k->AppendLocalMove(flap, {4, 0, 0}, 2);
    world.GameSeconds(1, kDt);
    k->Kill();
    world.GameSeconds(1, kDt);
    EXPECT_NEAR(flap.localPosition().x, 2.0f, 1e-3);
    EXPECT_FALSE(k->isComplete());

    auto j = Tween::Sequence();
    j->AppendLocalMove(flap, {5, 0, 0}, 2).OnComplete([&] { ++completed; });
    world.Frame();
    // Writes the end value and also runs the callback, which takes the count from 1 to 2.
    j->Kill(true);  // jump to the end
    EXPECT_FLOAT_EQ(flap.localPosition().x, 5.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, Tween_EndsWhenItsTargetOrLinkIsDestroyed) {
    Entity* e = world.Create("Aileron");
    auto t = Tween::Sequence();
    t->AppendLocalRotate(e->transform(), Vector3(0, 0, 30), 2).SetLoops(-1, LoopType::Yoyo);
    world.Frame();
    // The swing loops for ever, so without this rule it would go on writing to a transform that is
    // gone.
    Destroy(e);
    world.Frames(2);
    EXPECT_FALSE(t->isActive());

    Entity* owner = world.Create("Owner");
    float value = 0;
    auto f = Tween::Sequence();
    // A float step has no entity of its own to watch, so the link ties the tween's life to this
    // component.
    f->AppendFloat([&] { return value; }, [&](float v) { value = v; }, 1, 1).SetLink(*owner->AddComponent<Owner>());
    world.Frame();
    Destroy(owner);
    world.Frames(2);
    EXPECT_FALSE(f->isActive());
}

}  // namespace
}  // namespace sky

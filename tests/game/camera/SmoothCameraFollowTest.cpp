#include "game/camera/SmoothCameraFollow.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/Level.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Chase {
    Transform* plane;
    SmoothCameraFollow* cam;
};

Chase MakeChase(TestWorld& world, Vector3 planeAt, Vector3 offset, float smoothSpeed) {
    Transform* plane = &world.Create("Plane")->transform();
    plane->SetPosition(planeAt);
    SmoothCameraFollow* cam = world.Create("Main Camera")->AddComponent<SmoothCameraFollow>();
    cam->target = plane;
    cam->offset = offset;
    cam->smoothSpeed = smoothSpeed;
    return {plane, cam};
}

TEST(SmoothCameraFollowTest, SmoothCameraFollow_ClosesItsShareOfTheGapEachPhysicsStep) {
    struct Case {
        float smoothSpeed;
        float afterOne, afterTwo;  // camera z, plane at z = 100
    };
    const Case cases[] = {
        {0.125f, 12.5f, 23.4375f},
        {1.0f, 100.0f, 100.0f},
        {2.5f, 100.0f, 100.0f},  // more than the whole gap snaps, never overshoots
        {0.0f, 0.0f, 0.0f},
        {-1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "smoothSpeed " << c.smoothSpeed);
        TestWorld world;
        Chase ch = MakeChase(world, {0, 0, 100}, {0, 0, 0}, c.smoothSpeed);
        ch.cam->transform().SetPosition({0, 0, 0});
        world.FixedSteps(1);
        EXPECT_NEAR(ch.cam->transform().position().z, c.afterOne, 1e-3f);
        world.FixedSteps(1);
        EXPECT_NEAR(ch.cam->transform().position().z, c.afterTwo, 1e-3f);
    }
}

TEST(SmoothCameraFollowTest, SmoothCameraFollow_FollowsPerStepNotPerFrame) {
    TestWorld world;
    Chase ch = MakeChase(world, {0, 0, 100}, {0, 0, 0}, 0.125f);
    // Four rendered frames inside one physics step move the camera once.
    for (int i = 0; i < 4; ++i) world.Frame(0.005);
    EXPECT_NEAR(ch.cam->transform().position().z, 12.5f, 1e-3f);
    // And a frame holding three steps moves it three times.
    world.Frame(0.06);
    EXPECT_NEAR(ch.cam->transform().position().z, 100.0f - 87.5f * 0.875f * 0.875f * 0.875f, 1e-2f);
}

TEST(SmoothCameraFollowTest, SmoothCameraFollow_SitsBehindThePlaneWhateverItsHeading) {
    struct Case {
        float heading;
        Vector3 behind;  // offset (0, 5, -10) turned with the plane
    };
    const Case cases[] = {
        {0, {0, 5, -10}}, {90, {-10, 5, 0}}, {180, {0, 5, 10}}, {270, {10, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "heading " << c.heading);
        TestWorld world;
        const Vector3 at{30, 20, -40};
        Chase ch = MakeChase(world, at, {0, 5, -10}, 1.0f);
        ch.plane->SetRotation(Quaternion::Euler(0, c.heading, 0));
        world.FixedSteps(1);
        ExpectNear(ch.cam->transform().position(), at + c.behind);
        // And it looks at the plane, upright.
        ExpectNear(ch.cam->transform().forward(), (at - ch.cam->transform().position()).normalized());
        EXPECT_NEAR(ch.cam->transform().right().y, 0.0f, 1e-4f);
    }
}

TEST(SmoothCameraFollowTest, SmoothCameraFollow_StillTurnsTowardThePlaneAtZeroSpeed) {
    TestWorld world;
    Chase ch = MakeChase(world, {0, 0, 50}, {0, 5, -10}, 0.0f);
    ch.plane->SetPosition({50, 0, 0});
    world.FixedSteps(2);
    ExpectNear(ch.cam->transform().position(), {0, 0, 0});
    ExpectNear(ch.cam->transform().forward(), {1, 0, 0});
}

TEST(SmoothCameraFollowTest, SmoothCameraFollow_StaysPutWhenDisabledOrThePlaneIsGone) {
    TestWorld world;
    Chase ch = MakeChase(world, {0, 0, 100}, {0, 0, 0}, 0.5f);
    ch.cam->SetEnabled(false);
    world.FixedSteps(3);
    ExpectNear(ch.cam->transform().position(), {0, 0, 0});
    ch.cam->SetEnabled(true);
    world.FixedSteps(1);
    ExpectNear(ch.cam->transform().position(), {0, 0, 50});
    // A plane that sank and was destroyed leaves the camera where it is.
    Destroy(&ch.plane->entity());
    world.FixedSteps(1);  // the destroy lands at the end of this frame
    EXPECT_FALSE(ch.cam->target);
    const Vector3 last = ch.cam->transform().position();
    world.FixedSteps(3);
    ExpectNear(ch.cam->transform().position(), last);
}

// The building-crash hand-over reaches the level's fade and script through
// what the level's references hand the camera when they wake; here they stand
// parked (never woken) and the camera is handed the same, so only the calls
// this camera makes into them show.
class CameraHandOverTest : public ::testing::Test {
protected:
    CameraHandOverTest() {
        Entity* parked = world.Create("Parked");
        parked->SetActive(false);
        refs = parked->AddComponent<GamePlayReferences>();
        manager = parked->AddComponent<GamePlayManager>();
        level = parked->AddComponent<Level>();
        GamePlayReferences::Instance = refs;
        GamePlayManager::instance = manager;
        Level::instance = level;
        fade = world.Create("Fade");
        fade->SetActive(false);
        refs->fadeImage = fade;
        task = world.Create("Task");
        level->tasks = {task, world.Create("Task2")};

        chase = MakeChase(world, {0, 0, 0}, {0, 5, -10}, 0.125f);
        chase.cam->fadeImage = fade;
        chase.cam->viewpointDone = [this] { level->taskComplete(); };
        viewpoint = &world.Create("CrashView")->transform();
        viewpoint->SetPosition({200, 40, 300});
        viewpoint->SetRotation(Quaternion::Euler(10, 200, 0));
        world.Frame();
    }

    // The level script's task-done call shows as the current task hidden and
    // the outcome manager's levelCompleted set.
    bool TaskDone() const { return manager->levelCompleted && !task->activeSelf(); }

    TestWorld world;
    GamePlayReferences* refs = nullptr;
    GamePlayManager* manager = nullptr;
    Level* level = nullptr;
    Entity* fade = nullptr;
    Entity* task = nullptr;
    Chase chase{};
    Transform* viewpoint = nullptr;
};

TEST_F(CameraHandOverTest, SmoothCameraFollow_HandOverTimingAtFiveTimesSpeed) {
    chase.cam->SwitchCamera(viewpoint);
    const double t0 = Time::realtimeSinceStartup();
    const double g0 = Time::timeAsDouble;
    auto runTo = [&](double sinceSwitch) { world.RealSeconds(t0 + sinceSwitch - Time::realtimeSinceStartup()); };

    runTo(0.95);
    EXPECT_FALSE(fade->activeSelf());
    runTo(1.05);
    EXPECT_TRUE(fade->activeSelf()) << "1 s of game time after the crash";
    EXPECT_EQ(Time::timeScale, 1.0f);

    runTo(1.45);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(chase.cam->isCamSwitched);
    runTo(1.55);
    EXPECT_EQ(Time::timeScale, 5.0f);
    EXPECT_TRUE(chase.cam->isCamSwitched);
    ExpectNear(chase.cam->transform().position(), viewpoint->position());
    EXPECT_LT(Quaternion::Angle(chase.cam->transform().rotation(), viewpoint->rotation()), 0.01f);

    // The plane goes on moving; the camera holds the viewpoint although it
    // stays enabled.
    chase.plane->SetPosition({0, 0, 500});
    runTo(6.45);
    ExpectNear(chase.cam->transform().position(), viewpoint->position());
    EXPECT_FALSE(TaskDone());
    runTo(6.55);
    EXPECT_TRUE(TaskDone());
    // The last five seconds were real ones: the game clock ran them five times over.
    EXPECT_NEAR(Time::timeAsDouble - g0, 1.0 + 0.5 + 25.0, 0.4);
    EXPECT_EQ(Time::timeScale, 5.0f) << "left for the outcome flow to set back";
}

TEST_F(CameraHandOverTest, SmoothCameraFollow_RealTimeWaitsRunWhileTheGameIsStopped) {
    chase.cam->SwitchCamera(viewpoint);
    world.GameSeconds(1.05);
    ASSERT_TRUE(fade->activeSelf());
    Time::timeScale = 0;  // a dialog stops the game during the fade
    world.RealSeconds(0.55);
    EXPECT_EQ(Time::timeScale, 5.0f);
    Time::timeScale = 0;
    world.RealSeconds(5.05);
    EXPECT_TRUE(TaskDone());
}

TEST_F(CameraHandOverTest, SmoothCameraFollow_SecondSwitchDoesItsOwnHandOver) {
    chase.cam->SwitchCamera(viewpoint);
    world.RealSeconds(0.2);
    chase.cam->SwitchCamera(viewpoint);
    world.RealSeconds(6.35);
    ASSERT_TRUE(TaskDone());
    // Clear the marks of the first and wait for the second, 6.5 s after its call.
    manager->levelCompleted = false;
    task->SetActive(true);
    world.RealSeconds(0.1);
    EXPECT_FALSE(TaskDone());
    world.RealSeconds(0.1);
    EXPECT_TRUE(TaskDone());
}

TEST_F(CameraHandOverTest, SmoothCameraFollow_HandOverWithoutALevelEndsQuietly) {
    chase.cam->fadeImage = nullptr;
    chase.cam->viewpointDone = nullptr;
    chase.cam->SwitchCamera(viewpoint);
    world.RealSeconds(7.0);
    EXPECT_TRUE(chase.cam->isCamSwitched);
    EXPECT_FALSE(fade->activeSelf());
    EXPECT_FALSE(manager->levelCompleted);
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

}  // namespace
}  // namespace sky

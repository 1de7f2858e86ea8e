#include "game/level/Task_Complete.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/aircraft/EngineSound.hpp"
#include "game/level/taskComplete.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using TaskZoneTest = LevelTest;

// A landing zone 20 units long along x, centred on the origin, outside the
// task entities; the level has three tasks so a second completion would show.
struct ZoneLevel {
    explicit ZoneLevel(TestWorld& w, float length = 20)
        : scene(w, Tasks(3), [&](LevelScene&) {
              Entity* e = w.Create("LandingZone");
              AddBox(e, {length, 10, 10}, true);
              zone = e->AddComponent<Task_Complete>();
          }) {}
    Task_Complete* zone = nullptr;
    LevelScene scene;
};

// Parked in the zone at rest: done once, a little after 10 s; a wreck or a
// sunk plane lying there never; a plane too fast never.
TEST_F(TaskZoneTest, Task_Complete_NeedsTheTimeALowSpeedAndAnIntactPlaneAndFiresOnce) {
    struct Case {
        const char* name;
        bool crashed, sunk;
        float speed;  // along the zone's length, which is long enough for the whole test
        bool done;
    };
    const Case cases[] = {
        {"resting", false, false, 0, true},
        {"slow", false, false, 5, true},
        {"crashed", true, false, 0, false},
        {"sunk", false, true, 0, false},
        {"too fast", false, false, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        ZoneLevel z(w, 4000);
        TestPlane plane(w, {-1900, 0, 0}, {c.speed, 0, 0});
        plane.control->isCrashed = c.crashed;
        plane.control->isSinked = c.sunk;
        Steps(w, 9.9);
        EXPECT_TRUE(Shown(z.scene.tasks[0]));
        Steps(w, 0.6);
        EXPECT_EQ(z.zone->isOnce, c.done);
        EXPECT_EQ(z.scene.manager->levelCompleted, c.done);
        EXPECT_EQ(Shown(z.scene.tasks[0]), !c.done);
        Steps(w, 12);
        EXPECT_EQ(z.scene.level->taskCount, c.done ? 1 : 0);
        EXPECT_EQ(Shown(z.scene.tasks[1]), c.done);
    }
}

// Three 4 s visits: nothing after two (8 s), done during the third.
TEST_F(TaskZoneTest, Task_Complete_StayTimeAddsUpOverThreeVisits) {
    TestWorld w;
    ZoneLevel z(w);
    // 20 units of zone plus the plane's 2: 22 units at 5.5 units/s is 4 s inside.
    TestPlane plane(w, {-15, 0, 0}, {5.5f, 0, 0});
    for (int visit = 1; visit <= 2; ++visit) {
        Steps(w, 5.5);
        EXPECT_NEAR(z.zone->stayTime, 4.0f * visit, 0.05f) << "visit " << visit;
        EXPECT_FALSE(z.zone->isOnce) << "visit " << visit;
        plane.Teleport({-15, 0, 0}, {5.5f, 0, 0});
    }
    Steps(w, 5.5);
    EXPECT_TRUE(z.zone->isOnce);
    EXPECT_TRUE(z.scene.manager->levelCompleted);
    EXPECT_GT(z.zone->stayTime, 10);
    EXPECT_LT(z.zone->stayTime, 10.1);  // counting ends with the completion
}

// The real plane carries two colliders with the player tag (wing and tail);
// both touch the zone every step, but the stay is the plane's, counted once.
TEST_F(TaskZoneTest, Task_Complete_CountsAStepOnceForAPlaneWithTwoTaggedColliders) {
    for (float rest : {5.4f, 10.5f}) {
        SCOPED_TRACE(rest);
        TestWorld w;
        ZoneLevel z(w);
        TestPlane plane(w, {0, 0, 0}, {0, 0, 0});
        w.engine().BeginBatch();
        Entity* tail = w.Create("TailCollider", plane.entity);
        tail->tag = "Player";
        tail->transform().SetLocalPosition({0, 0, -1.5f});
        AddBox(tail, {0.5f, 1, 0.5f}, false);
        w.engine().EndBatch();
        Steps(w, rest);
        EXPECT_NEAR(z.zone->stayTime, std::min(rest, 10.02f), 0.05f);
        EXPECT_EQ(z.zone->isOnce, rest > 10);
        EXPECT_EQ(z.scene.manager->levelCompleted, rest > 10);
    }
}

TEST_F(TaskZoneTest, Task_Complete_StopsTheFlyingSound) {
    TestWorld w;
    ZoneLevel z(w);
    TestPlane plane(w, {0, 0, 0}, {0, 0, 0});
    EngineSound* engine = plane.entity->AddComponent<EngineSound>();
    engine->flyingSound = plane.entity->AddComponent<AudioSource>();
    engine->flyingSound->clip = TestClip("fly");
    engine->flyingSound->loop = true;
    plane.control->engineSound = engine;
    engine->flyingSound->Play();
    Steps(w, 10.5);
    EXPECT_TRUE(z.zone->isOnce);
    EXPECT_FALSE(engine->flyingSound->isPlaying());
}

// The latch-less zone works only while isCalled is set; inside its task
// entity it fires once, because the task's end ends the contact.
TEST_F(TaskZoneTest, taskComplete_WorksOnlyWhenCalledAndEndsWithItsTask) {
    for (bool called : {false, true}) {
        SCOPED_TRACE(called ? "called" : "not called");
        TestWorld w;
        taskComplete* zone = nullptr;
        LevelScene scene(w, Tasks(3), [&](LevelScene& s) {
            Entity* e = w.Create("Zone", s.tasks[0]);
            AddBox(e, {20, 10, 10}, true);
            zone = e->AddComponent<taskComplete>();
            zone->isCalled = called;
        });
        TestPlane plane(w, {0, 0, 0}, {0, 0, 0}, false);
        Steps(w, 10.5);
        EXPECT_EQ(scene.manager->levelCompleted, called);
        Steps(w, 20);
        EXPECT_EQ(scene.level->taskCount, called ? 1 : 0);
        if (!called) {
            EXPECT_GT(zone->stayTime, 30);
        }
    }
}

}  // namespace
}  // namespace sky::test

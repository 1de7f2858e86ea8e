/*
 * Flies a bare plane through a trigger box to test that each collider asks it to land and that the
 * airport's tag is recorded, then tests how MissionGoal turns the plane's place, motion and loss
 * into signals. The airport tests load a scene by name, because the braking lesson depends on
 * scene and tag together, and let a rigid body at 60 units a second carry the colliders in. The
 * goal tests mostly set the plane's position by hand and count listener calls.
 * GameplayControl::airportID is static, so it is read, or preset, without any instance.
 */
#include "game/level/AirportDetection.hpp"

#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/level/ILandingPlane.hpp"
#include "game/level/MissionGoal.hpp"
#include "game/tutorial/TutorialScript.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using AirportTest = LevelTest;

// A plane as the airports and the mission goal see it: asked to land, and
// wrecked or not.
class FakePlane : public Component, public ILandingPlane {
public:
    int lands = 0;
    bool wreck = false;
    bool IsWreck() const override { return wreck; }
    void StopFlyingSound() override {}
    void Land() override { ++lands; }
};

struct Airfield {
    Entity* volume = nullptr;
    AirportDetection* airport = nullptr;
    TutorialScript* tut = nullptr;
};

// A scene `scene` with one airport volume tagged `tag` around the origin and
// a tutorial the volume may ask for its braking step.
Airfield Scene(TestWorld& w, const std::string& scene, const std::string& tag) {
    Airfield a;
    // The builder fills `a` by reference, so the scene has to be built before this function
    // returns and the caller adds its plane.
    w.LoadScenes({{scene, [&](sky::Scene&) {
                       a.volume = Entity::Create("Volume");
                       a.volume->tag = tag;
                       AddBox(a.volume, {60, 30, 200}, true);
                       a.airport = a.volume->AddComponent<AirportDetection>();
                       Entity* box = Entity::Create("Lesson");
                       a.tut = box->AddComponent<TutorialScript>();
                       a.tut->tutorialMessage = Entity::Create("Message", box)->AddComponent<Text>();
                       a.airport->tut = a.tut;
                   }}});
    w.Frame();
    return a;
}

// A plane root with a rigid body and two colliders on children, as the
// built planes have (hull and wings), flying along z from `z`.
struct Plane {
    Entity* root = nullptr;
    Rigidbody* body = nullptr;
    FakePlane* plane = nullptr;
    // With `withPlane` false the member `plane` stays null and must not be read; body and
    // colliders are the same as for a real plane.
    Plane(TestWorld& w, float z, bool withPlane = true) {
        w.engine().BeginBatch();
        root = w.Create("Plane");
        root->transform().SetPosition({0, 0, z});
        body = root->AddComponent<Rigidbody>();
        body->useGravity = false;
        // The "Player" tag sits on the children and FakePlane on the root, so a volume touched by
        // a collider has to look beyond that entity to find what can land.
        for (const char* part : {"Hull", "Wing"}) {
            Entity* e = w.Create(part, root);
            e->tag = "Player";
            AddBox(e, {4, 2, 4}, false);
        }
        if (withPlane) plane = root->AddComponent<FakePlane>();
        w.engine().EndBatch();
        body->SetVelocity({0, 0, 60});
    }
};

TEST_F(AirportTest, AirportDetection_EveryColliderOfThePlaneAsksItToLandAndRecordsTheAirport) {
    TestWorld w;
    Airfield a = Scene(w, "Level4", "Airport3");
    Plane p(w, -140);
    // 1.5 s at 60 units a second covers 90 units, from z -140 to -50, which is past the near edge
    // of the box at -100. The 4 s further down bring the plane to 190, beyond the far edge at 100.
    Steps(w, 1.5);
    EXPECT_EQ(p.plane->lands, 2);  // hull and wing each entered
    EXPECT_EQ(GameplayControl::airportID, "Airport3");
    // Out of the far end: the last airport is kept.
    Steps(w, 4);
    EXPECT_EQ(GameplayControl::airportID, "Airport3");
    EXPECT_FALSE(a.airport->touch);
}

TEST_F(AirportTest, AirportDetection_IgnoresWhatIsNoPlane) {
    TestWorld w;
    Scene(w, "Level4", "Airport2");
    GameplayControl::airportID = "Airport1";
    // The truck's colliders carry the "Player" tag and enter the box like a plane's, so the tag
    // alone must not be enough. The preset ID differs from the box's own tag, which makes a wrong
    // write visible.
    Plane truck(w, -140, false);
    Steps(w, 1.5);
    EXPECT_EQ(GameplayControl::airportID, "Airport1");
}

TEST_F(AirportTest, AirportDetection_AsksForTheBrakingLessonOnceAndOnlyAtTheFirstMissionsDestination) {
    struct Case {
        const char* scene;
        const char* tag;
        bool lesson;
    };
    // Each row without a lesson changes just one half of the pair Level1 and Airport2, so testing
    // the scene alone or the tag alone would fail a row.
    for (const Case k : {Case{"Level1", "Airport2", true}, Case{"Level2", "Airport2", false},
                         Case{"Level1", "Airport1", false}}) {
        SCOPED_TRACE(::testing::Message() << k.scene << " " << k.tag);
        TestWorld w;
        Airfield a = Scene(w, k.scene, k.tag);
        Plane p(w, -140);
        Steps(w, 1.5);
        EXPECT_EQ(a.tut->landingTut, k.lesson);
        EXPECT_EQ(a.airport->touch, k.lesson);
        if (!k.lesson) continue;
        // The lesson ended, then the plane comes round into the zone again.
        a.tut->EndLandingTutorial();
        // This is outside the box again and the velocity is kept, so the same 90 units bring both
        // colliders in a second time: the landings go from 2 to 4 while the lesson stays ended.
        p.root->transform().SetPosition({0, 0, -140});
        Steps(w, 1.5);
        EXPECT_FALSE(a.tut->landingTut);
        EXPECT_EQ(p.plane->lands, 4);
    }
}

// The mission goal, standing in for a player's arrival, rest and wreck.
struct Goal {
    MissionGoal* goal = nullptr;
    int clears = 0, overs = 0, blasts = 0;
    Signal<float> clear, over, blast;
};

TEST_F(AirportTest, MissionGoal_ReportsARestInTheDestinationEachTimeThePlaneStopsThere) {
    TestWorld w;
    Goal g;
    g.clear.AddListener([&](float) { ++g.clears; });
    Plane p(w, -400);
    p.body->SetVelocity({0, 0, 0});
    w.engine().BeginBatch();
    Entity* zone = w.Create("Volume");
    zone->transform().SetPosition({0, 0, 0});
    g.goal = w.Create("Mission")->AddComponent<MissionGoal>();
    g.goal->plane = p.root;
    g.goal->destinationZone = &zone->transform();
    // With the zone at the origin the box spans x -30 to 30, y -4 to 26 and z -100 to 100. The
    // start at z -400 is outside it, (0, 1, 50) is inside.
    g.goal->zoneCenter = {0, 11, 0};
    g.goal->zoneHalfSize = {30, 15, 100};
    g.goal->levelClearEvent = &g.clear;
    w.engine().EndBatch();

    w.GameSeconds(2);
    EXPECT_EQ(g.clears, 0);  // at rest, but short of the runway
    p.root->transform().SetPosition({0, 1, 50});
    w.GameSeconds(0.5);
    EXPECT_EQ(g.clears, 0);  // not yet long enough
    w.GameSeconds(1);
    EXPECT_EQ(g.clears, 1);
    w.GameSeconds(3);
    EXPECT_EQ(g.clears, 1);  // one report per stop
    // Two frames at this speed leave the plane well inside the zone, so it is the motion, not
    // leaving the zone, that allows another report.
    p.body->SetVelocity({0, 0, 20});
    w.Frames(2);
    p.body->SetVelocity({0, 0, 0});
    w.GameSeconds(1.5);
    EXPECT_EQ(g.clears, 2);
}

TEST_F(AirportTest, MissionGoal_ReportsEachArrivalAtTheRescueAndAWreckOnce) {
    TestWorld w;
    Goal g;
    g.clear.AddListener([&](float) { ++g.clears; });
    g.over.AddListener([&](float delay) {
        ++g.overs;
        EXPECT_FLOAT_EQ(delay, 2);
    });
    g.blast.AddListener([&](float) { ++g.blasts; });
    Plane p(w, -1000);
    w.engine().BeginBatch();
    Entity* man = w.Create("Rescue");
    man->transform().SetPosition({0, 12, 0});
    g.goal = w.Create("Mission")->AddComponent<MissionGoal>();
    g.goal->plane = p.root;
    g.goal->rescuePoint = &man->transform();
    g.goal->rescueRadius = 250;
    g.goal->rescueHeight = 350;
    g.goal->levelClearEvent = &g.clear;
    g.goal->gameOverEvent = &g.over;
    g.goal->blastEvent = &g.blast;
    w.engine().EndBatch();

    p.root->transform().SetPosition({100, 500, 0});  // over him, too high
    w.Frames(3);
    EXPECT_EQ(g.clears, 0);
    p.root->transform().SetPosition({100, 200, 0});
    // Three frames inside still give one report, and the plane keeps its speed of 60, so this goal
    // asks for no rest.
    w.Frames(3);
    EXPECT_EQ(g.clears, 1);
    p.root->transform().SetPosition({1000, 200, 0});
    w.Frames(2);
    // The horizontal distance is about 206 (200 and 50 along the axes), within the radius of 250.
    // The stay at x 1000 before it is what lets a second arrival count.
    p.root->transform().SetPosition({-200, 150, 50});
    w.Frames(2);
    EXPECT_EQ(g.clears, 2);

    p.plane->wreck = true;
    w.Frames(3);
    EXPECT_EQ(g.overs, 1);
    EXPECT_EQ(g.blasts, 1);
    EXPECT_TRUE(g.goal->wreckReported());
}

TEST_F(AirportTest, MissionGoal_APlaneTakenAwayIsLost) {
    TestWorld w;
    Goal g;
    g.over.AddListener([&](float) { ++g.overs; });
    Plane p(w, 0);
    w.engine().BeginBatch();
    g.goal = w.Create("Mission")->AddComponent<MissionGoal>();
    g.goal->plane = p.root;
    g.goal->gameOverEvent = &g.over;
    w.engine().EndBatch();
    // The quiet frames with the plane present show that the later report comes from its removal.
    w.Frames(2);
    EXPECT_EQ(g.overs, 0);
    Destroy(p.root);
    w.Frames(3);
    EXPECT_EQ(g.overs, 1);
}

}  // namespace
}  // namespace sky::test

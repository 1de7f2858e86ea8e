/*
 * Flies a plane without wheels or gravity into targets, walls and water and checks what it reports
 * to the level. Most tests wake the plane inside a LevelRig, let UntilHit step frames until a
 * contact flag rises, and then look at flags, sounds, camera and failure panel at set times after
 * the hit. Delays are checked just before and just after they should end. The last tests cover the
 * speed label and the engine switch, which need the same level pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

class AirplaneControlCrashTest : public ::testing::Test {
protected:
    void SetUp() override { world.store().SetInt("Player", 2); }

    // Frames until the plane has met something, at most `seconds` of game time.
    bool UntilHit(AirplaneControl* ac, float seconds = 3) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // Checked before each frame, so the loop ends without running further frames once a
            // contact is registered, and the caller can take the time of the hit. The default of 3
            // seconds allows 180 frames.
            if (ac->once || ac->isCrashed || ac->isSinked) return true;
            world.Frame();
        }
        return false;
    }
    TestWorld world;
};

// Finds entities by exact name. Those already marked for destruction are left out, since they can
// still be in the engine's list.
std::vector<Entity*> Named(const std::string& name) {
    std::vector<Entity*> out;
    for (auto& e : Engine::Current().entities())
        if (e->name == name && !e->destroyRequested()) out.push_back(e.get());
    return out;
}

// The plane glides at 20 units/s, engine off, toward a box 15 units ahead.
struct Glide {
    // Members are built in the order of declaration, and the rig needs the plane's root, so the
    // plane must stay above it. It starts inactive and wakes only with the level in place.
    TestPlane plane{{0, 50, 0}, {.wheels = false, .gravity = false, .active = false}};
    LevelRig rig{plane.root, {0, 50, 0}};
    Entity* obstacle;
    explicit Glide(const std::string& tag) {
        // The box's near face is at 15 - 1 = 14 and the hull's nose at 3. The gap of 11 takes 0.55
        // s at 20 units/s, well within UntilHit's limit.
        obstacle = MakeBox("Obstacle", tag, {0, 50, 15}, {20, 20, 2}, false);
        plane.rb->SetVelocity({0, 0, 20});
    }
};

TEST_F(AirplaneControlCrashTest, HittingATargetCompletesTheTaskAndNoFailureFollows) {
    Glide g("Target");
    world.Frame();
    ASSERT_EQ(g.plane.ac->camScript, g.rig.follow) << "the plane takes the main camera's follower";
    ASSERT_TRUE(UntilHit(g.plane.ac));
    EXPECT_TRUE(g.plane.ac->isCrashed) << "the plane still explodes";
    EXPECT_TRUE(g.plane.blast->activeSelf());
    EXPECT_FALSE(g.rig.follow->enabled()) << "the camera stops following";
    EXPECT_TRUE(g.rig.manager->levelCompleted);
    EXPECT_FALSE(g.rig.task1->activeSelf()) << "the current task ended";
    EXPECT_FALSE(g.rig.sounds->groundHit->isPlaying());
    EXPECT_FALSE(g.plane.es->flyingSound->isPlaying());

    // Longer than the 3 + 2 seconds a failure needs to show its panel, so a wrongly scheduled one
    // would be seen.
    world.RealSeconds(6);
    EXPECT_FALSE(g.rig.failedPanel->activeSelf()) << "no failure after a target hit";
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_TRUE(g.rig.manager->levelCompleted);
}

TEST_F(AirplaneControlCrashTest, AnyOtherSolidContactFailsTheLevelThreeSecondsLater) {
    Glide g("Untagged");
    world.Frame();
    g.rig.manager->levelCompleted = true;  // a task was done before the crash
    g.rig.sounds->GamePlayMusicOn();
    ASSERT_TRUE(UntilHit(g.plane.ac));
    // The waits below are counted from this moment, whatever time the approach took.
    const double hit = Time::timeAsDouble;
    EXPECT_TRUE(g.plane.ac->isCrashed);
    EXPECT_TRUE(g.plane.ac->once);
    EXPECT_FALSE(g.rig.manager->levelCompleted) << "a crash clears the done task";
    EXPECT_TRUE(g.rig.sounds->groundHit->isPlaying());
    EXPECT_FLOAT_EQ(g.rig.sounds->GamePlayBGMusic->volume, 0) << "the level music goes silent";
    EXPECT_TRUE(g.rig.follow->enabled()) << "the camera keeps watching the wreck";

    // LevelFailed comes 3 s after the hit and shows its panel 2 s after that.
    world.GameSeconds(4.9 - (Time::timeAsDouble - hit));
    // Checks at 4.9 s and 5.1 s enclose the expected 3 + 2 = 5 s.
    EXPECT_FALSE(g.rig.failedPanel->activeSelf());
    world.GameSeconds(0.2);
    EXPECT_TRUE(g.rig.failedPanel->activeSelf());
}

TEST_F(AirplaneControlCrashTest, ContactsAfterTheFirstAreNotReportedAgain) {
    Glide g("Untagged");
    world.Frame();
    ASSERT_TRUE(UntilHit(g.plane.ac));
    // Silenced by hand, so if it plays again the second contact must have been reported.
    g.rig.sounds->groundHit->Stop();
    // The wreck bounces back into the wall.
    MakeBox("Wall2", "Untagged", {0, 50, -10}, {20, 20, 2}, false);
    g.plane.rb->SetVelocity({0, 0, -40});
    world.GameSeconds(1);
    EXPECT_FALSE(g.rig.sounds->groundHit->isPlaying());
}

TEST_F(AirplaneControlCrashTest, WaterSinksThePlaneReportsAtOnceAndDestroysItAfterFiveSeconds) {
    // Placed away from the origin in x and z, so the splash checks below would fail if the effects
    // were spawned at the world's centre.
    TestPlane plane{{30, 20, 40}, {.wheels = false, .gravity = false, .active = false}};
    LevelRig rig{plane.root, {30, 20, 40}};
    // A sea whose surface is at height 12.
    MakeBox("Sea", "Water", {0, -500, 0}, {4000, 1024, 4000}, true);
    world.Frame();
    // The hull's underside starts at 19.5 and meets the water at 12 after about 0.4 s.
    plane.rb->SetVelocity({0, -20, 0});
    ASSERT_TRUE(UntilHit(plane.ac));
    const double hit = Time::realtimeSinceStartup();
    const Vector3 at = plane.root->transform().position();
    EXPECT_TRUE(plane.ac->isSinked);
    EXPECT_TRUE(plane.ac->once);
    EXPECT_FALSE(plane.ac->isCrashed) << "water is no explosion";
    EXPECT_FALSE(rig.follow->enabled());
    EXPECT_TRUE(rig.sounds->WaterSplash->isPlaying());
    EXPECT_TRUE(plane.ac->sink->enabled());

    auto surface = Named("SurfaceSplash"), splash = Named("WaterSplash");
    ASSERT_EQ(surface.size(), 1u);
    ASSERT_EQ(splash.size(), 1u);
    EXPECT_FLOAT_EQ(splash[0]->transform().position().y, 12);
    // The two effects take their height from the water and not from the plane: one at the surface,
    // the other a unit above it.
    EXPECT_FLOAT_EQ(surface[0]->transform().position().y, 13);
    EXPECT_NEAR(splash[0]->transform().position().x, at.x, 0.5f);
    EXPECT_NEAR(surface[0]->transform().position().z, at.z, 0.5f);

    // LevelFailed at once: its panel 2 s of real time after the splash.
    world.RealSeconds(1.9 - (Time::realtimeSinceStartup() - hit));
    EXPECT_FALSE(rig.failedPanel->activeSelf());
    const float y19 = plane.root->transform().position().y;
    // 1.9 s at 100 units/s is about 190 units, so the limit of 150 leaves room for timing.
    EXPECT_LT(y19, at.y - 150) << "the sink carries the plane down at 100 units/s";
    world.RealSeconds(0.2);
    EXPECT_TRUE(rig.failedPanel->activeSelf());

    // Brings the time since the splash to about 1.9 + 0.2 + 1 = 3.1 s.
    world.GameSeconds(1);
    EXPECT_TRUE(Named("WaterSplash").empty()) << "the splashes go after 3 s";
    EXPECT_TRUE(Named("SurfaceSplash").empty());

    // The plane is about to be destroyed, and a handle can still be asked whether it is alive when
    // a plain pointer would dangle.
    Handle<Entity> handle(plane.root);
    world.GameSeconds(4.85 - (Time::realtimeSinceStartup() - hit));
    EXPECT_TRUE(handle.alive());
    world.GameSeconds(0.2);
    EXPECT_FALSE(handle.alive()) << "the plane is destroyed 5 s after it sank";
}

TEST_F(AirplaneControlCrashTest, WithoutTheLevelThePlaneStillCrashesAndSinks) {
    // No outcome manager, level script, sound manager or camera: every report is skipped.
    TestPlane plane{{0, 50, 0}, {.wheels = false, .gravity = false}};
    MakeBox("Obstacle", "Target", {0, 50, 15}, {20, 20, 2}, false);
    MakeBox("Sea", "Water", {0, -500, 0}, {4000, 1024, 4000}, true);
    world.Frame();
    EXPECT_EQ(plane.ac->camScript, nullptr);
    plane.rb->SetVelocity({0, 0, 20});
    ASSERT_TRUE(UntilHit(plane.ac));
    EXPECT_TRUE(plane.ac->isCrashed);
    Handle<Entity> handle(plane.root);
    plane.root->transform().SetPosition({0, 5, 0});  // the wreck drops into the sea
    world.Frame();
    // An earlier crash does not keep the water from sinking the wreck, and the wreck is then
    // destroyed just as a whole plane is.
    EXPECT_TRUE(plane.ac->isSinked);
    world.GameSeconds(5.1);
    EXPECT_FALSE(handle.alive());
}

TEST_F(AirplaneControlCrashTest, SpeedLabelShowsTheWholeSpeed) {
    TestPlane plane{{0, 50, 0}, {.wheels = false, .gravity = false, .active = false}};
    LevelRig rig{plane.root, {0, 50, 0}};
    world.Frame();
    // The label shows the length of the velocity with the fraction cut off, not rounded: 12.9
    // gives 12, (3, 4, 0) gives 5, and moving backwards at 77.7 gives 77 without a sign.
    struct Case {
        Vector3 velocity;
        const char* text;
    } cases[] = {{{0, 0, 12.9f}, "12"}, {{3, 4, 0}, "5"}, {{0, 0, -0.4f}, "0"}, {{0, 0, -77.7f}, "77"}};
    for (const Case& c : cases) {
        plane.rb->SetVelocity(c.velocity);
        world.Frame();
        EXPECT_EQ(rig.speedText->text, c.text);
    }
}

TEST_F(AirplaneControlCrashTest, EngineSwitchTogglesAndCallsTheTowerEachPress) {
    TestPlane plane{{0, 50, 0}, {.wheels = false, .gravity = false, .active = false}};
    LevelRig rig{plane.root, {0, 50, 0}};
    world.Frame();
    VirtualInput::Press("TurnOn");
    world.Frame();
    EXPECT_TRUE(plane.ac->isEngineTurnedOn);
    EXPECT_TRUE(rig.sounds->clearTakeOff->isPlaying());
    // The call is queued with a delay. isPlaying is already true while it waits; isSounding is
    // checked once the 1.5 s have passed.
    EXPECT_NEAR(rig.sounds->clearTakeOff->delayRemaining(), 1.5f, 0.02f);
    EXPECT_TRUE(plane.es->idleEngineSound->isPlaying());
    world.RealSeconds(1.6);
    EXPECT_TRUE(rig.sounds->clearTakeOff->isSounding());
    VirtualInput::Press("TurnOn");
    world.Frame();
    EXPECT_FALSE(plane.ac->isEngineTurnedOn) << "a second press switches the engine off";
    EXPECT_NEAR(rig.sounds->clearTakeOff->delayRemaining(), 1.5f, 0.02f) << "the call comes again";
}

}  // namespace

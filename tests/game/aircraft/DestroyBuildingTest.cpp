/*
 * Flies a plane into a building and follows the crash sequence from impact to completed level,
 * then checks that other objects do not start it. BuildingRig joins a plane, a level and the
 * building under test; the tests set velocities and let physics deliver the contacts. The sequence
 * mixes game time with real time and changes the time scale midway, so the checks sit just before
 * and just after each expected moment.
 */
#include <gtest/gtest.h>

#include "game/aircraft/DestroyBuilding.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

// A building 40 units ahead of a plane gliding at 20 units/s: a solid block
// inside a larger trigger volume, its dust effect an inactive child.
struct BuildingRig {
    TestPlane plane{{0, 30, 0}, {.gravity = false, .active = false}};
    LevelRig rig{plane.root, {0, 30, 0}};
    Entity* building = MakeBox("Building", "Untagged", {0, 30, 40}, {10, 30, 10}, false);
    Entity* dust = Entity::Create("Dust", building);
    Transform* cutCam = &Entity::Create("CutCam")->transform();
    DestroyBuilding* db = nullptr;
    // The dust starts inactive and parented to the building, so finding it active and without a
    // parent later proves that the crash released it. The fields of DestroyBuilding are set before
    // the first frame runs.
    BuildingRig() {
        auto* volume = building->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {16, 36, 16};
        dust->transform().SetLocalPosition({0, -10, 0});
        dust->SetActive(false);
        cutCam->SetPositionAndRotation({50, 60, 0}, Quaternion::Euler(20, -90, 0));
        db = building->AddComponent<DestroyBuilding>();
        db->cutCam = cutCam;
        db->destroyParticles = &dust->transform();
    }
};

TEST(DestroyBuilding_Crash, WrecksThePlaneHandsTheCameraOverAndCompletesTheTask) {
    // The second pass sets the plane's flag beforehand, as an earlier ground crash would. The
    // building sequence must run the same way in both.
    for (bool wreckedBefore : {false, true}) {
        TestWorld world;
        world.store().SetInt("Player", 2);
        BuildingRig b;
        world.Frame();
        SCOPED_TRACE(wreckedBefore ? "already wrecked by a ground crash" : "flying in");
        b.plane.ac->once = wreckedBefore;
        // Music and engine are started first; otherwise the silence checks after the crash would
        // pass without anything having been stopped.
        b.rig.sounds->GamePlayMusicOn();
        b.plane.es->PlayRunningSound();
        b.plane.rb->SetVelocity({0, 0, 20});
        // Recorded in world space, because detaching the dust changes its parent and must not move
        // it. Its local position would change at that moment.
        const Vector3 dustAt = b.dust->transform().position();
        // The frame cap turns a missed collision into a failed assertion below rather than an
        // endless loop.
        int frames = 0;
        while (!b.plane.ac->isCrashed && frames++ < 180) world.Frame();
        ASSERT_TRUE(b.plane.ac->isCrashed);
        // Later waits are computed from this moment, so the time already spent on earlier checks
        // is subtracted and small overshoots do not add up.
        const double hitReal = Time::realtimeSinceStartup();

        EXPECT_TRUE(b.plane.ac->once) << "the plane reports no failure of its own";
        EXPECT_TRUE(b.plane.blast->activeSelf());
        EXPECT_FALSE(b.plane.es->flyingSound->isPlaying());
        EXPECT_FALSE(b.plane.es->runningSound->isPlaying());
        EXPECT_FLOAT_EQ(b.rig.sounds->GamePlayBGMusic->volume, 0);
        EXPECT_TRUE(b.rig.sounds->buildingDemolish->isPlaying());
        for (Collider* c : b.plane.root->GetComponentsInChildren<Collider>(true))
            EXPECT_FALSE(c->enabled()) << c->entity().name << " still collides";
        EXPECT_EQ(b.dust->parent(), nullptr) << "the dust leaves the building";
        EXPECT_TRUE(b.dust->activeSelf());
        EXPECT_LT(Vector3::Distance(b.dust->transform().position(), dustAt), 1e-4f);

        // 1 s of game time: the fade; 0.5 s of real time more: the cut and five-fold time.
        world.GameSeconds(0.95);
        EXPECT_FALSE(b.rig.fadeImage->activeSelf());
        world.GameSeconds(0.1);
        EXPECT_TRUE(b.rig.fadeImage->activeSelf());
        // The fade is up but the time scale is still 1: the speed-up belongs to the next stage.
        EXPECT_FLOAT_EQ(Time::timeScale, 1);
        // Waits until 1.45 s after the hit. The cut is due at 1 + 0.5 = 1.5 s, so nothing may have
        // changed yet, and 0.1 s later everything has.
        world.RealSeconds(1.45 - (Time::realtimeSinceStartup() - hitReal));
        EXPECT_FLOAT_EQ(Time::timeScale, 1);
        EXPECT_FALSE(b.rig.follow->isCamSwitched);
        world.RealSeconds(0.1);
        EXPECT_FLOAT_EQ(Time::timeScale, 5);
        EXPECT_TRUE(b.rig.follow->isCamSwitched);
        EXPECT_LT(Vector3::Distance(b.rig.follow->transform().position(), b.cutCam->position()), 1e-3f);

        // 5 s of real time at five-fold speed, then the task is done.
        world.RealSeconds(6.45 - (Time::realtimeSinceStartup() - hitReal));
        EXPECT_TRUE(b.rig.task1->activeSelf());
        EXPECT_FALSE(b.rig.manager->levelCompleted);
        world.RealSeconds(0.1);
        EXPECT_FALSE(b.rig.task1->activeSelf());
        EXPECT_TRUE(b.rig.manager->levelCompleted);

        // Leaves time for a delayed failure to show itself before checking that none came.
        world.RealSeconds(3);
        EXPECT_FALSE(b.rig.failedPanel->activeSelf()) << "no failure follows a building crash";
        EXPECT_FALSE(b.rig.sounds->groundHit->isPlaying());
    }
}

// The tag alone is not enough to start the sequence: the tagged crate has no plane above it, and
// the second crate lacks the tag as well.
TEST(DestroyBuilding_Crash, OnlyThePlayersCollidersCount) {
    TestWorld world;
    world.store().SetInt("Player", 2);
    BuildingRig b;
    // A loose "Player"-tagged crate with no plane above it, then an untagged one.
    for (const char* tag : {"Player", "Untagged"}) {
        Entity* crate = Entity::Create("Crate");
        crate->tag = tag;
        // The block is 10 deep and centred at z = 40, so its near face is at 35. From z = 25 at 10
        // units/s, a crate has the distance to reach it within the one second below.
        crate->transform().SetPosition({0, 30, 25});
        crate->AddComponent<Rigidbody>()->useGravity = false;
        crate->AddComponent<BoxCollider>();
        crate->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    }
    world.GameSeconds(1);
    EXPECT_FALSE(b.rig.sounds->buildingDemolish->isPlaying());
    EXPECT_FALSE(b.plane.ac->isCrashed);
    // The "Player" crate does touch the solid block: that only lets the dust go.
    EXPECT_TRUE(b.dust->activeSelf());
    EXPECT_EQ(b.dust->parent(), nullptr);
}

}  // namespace

/*
 * Builds the FlightTest scene from the shipped content in a TestWorld and drives it through the
 * inputs a player has: button, throttle slider, stick and keyboard axes. The stored Player number
 * chooses the plane, so it is written before the scene is loaded. Time moves only when a test
 * advances frames, fixed steps or game seconds. The stick and the axes are static state, so the
 * tests set them back to zero after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Entity.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/ui/Slider.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/AirplaneController.hpp"
#include "game/aircraft/JoyStick.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/FlightTest.hpp"
#include "game/aircraft/FlightRecorder.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky {
namespace {

TEST(FlightTestScene, BuildList_HasItAtIndex37) {
    auto list = BuildList(ShippedContent());
    // Stops the test before the list is indexed past its end.
    ASSERT_GT(list.size(), 37u);
    EXPECT_EQ(list[37].name, "FlightTest");
}

TEST(FlightTestScene, Build_LinesTheStoredPlaneUpOnTheHomeRunwayUnderTheChaseCamera) {
    TestWorld world;
    world.store().SetInt("Player", 3);
    world.LoadScenes({{"FlightTest", [](Scene& s) { BuildFlightTest(s, *ShippedContent()); }}});
    // Lets the components wake and find each other; the link from the plane to its follow camera
    // is checked below.
    world.Frames(2);
    const PlaneConfig* config = ShippedContent()->Plane(3);
    ASSERT_TRUE(config);
    Entity* plane = Entity::Find(config->name);
    ASSERT_TRUE(plane) << "the stored plane, as its own root";
    auto* ac = plane->GetComponent<AirplaneControl>();
    ASSERT_TRUE(ac);
    EXPECT_FALSE(ac->isEngineTurnedOn);
    EXPECT_EQ(ac->slider, Entity::Find("FlightTest/Canvas/Controls/Throttle")->GetComponent<Slider>());

    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    auto* follow = cam->GetComponent<SmoothCameraFollow>();
    ASSERT_TRUE(follow);
    EXPECT_EQ(ac->camScript, follow) << "the plane found the follow camera when it woke";
    EXPECT_EQ(follow->target.get(), &plane->transform());
    EXPECT_EQ(follow->offset, config->cameraOffset);

    const auto* runway = ShippedContent()->layout->FindRunway("Airport1");
    ASSERT_TRUE(runway);
    Vector3 at = plane->transform().position(), start = runway->StartPoint();
    // Measures along the ground only, since the plane's origin need not be at the height of the
    // runway's surface.
    EXPECT_NEAR(std::hypot(at.x - start.x, at.z - start.z), 0, 0.5f);
    // Wraps the heading into 0 to 360, the range of the Euler angles, so a heading of -90 is
    // compared as 270.
    EXPECT_NEAR(plane->transform().eulerAngles().y, Mathf::Repeat(runway->heading, 360), 0.5f);
    EXPECT_TRUE(Entity::Find("FlightTest/World/Sea"));
    EXPECT_TRUE(Entity::Find("FlightTest/Recorder"));
}

// Full throttle and the stick pulled from the start: every plane must lift
// off well within the shortest runway of the world, the light ones first.
TEST(FlightTestScene, TakeOff_EveryPlaneLeavesTheShortestRunwayInTime) {
    auto planes = ShippedContent()->planes;
    ASSERT_TRUE(planes);
    float shortest = 1e9f;
    for (const auto& r : ShippedContent()->layout->runways) shortest = std::min(shortest, r.length);
    std::map<std::string, float> runs;
    // Stored plane numbers start at 1 and the list at 0, so number 3 is element 2.
    for (int n = 1; n <= static_cast<int>(planes->size()); ++n) {
        const PlaneConfig& p = (*planes)[static_cast<std::size_t>(n - 1)];
        SCOPED_TRACE(p.name);
        // A new world for each plane, so that no speed, damage or recorded run carries over.
        TestWorld world;
        world.store().SetInt("Player", n);
        world.LoadScenes({{"FlightTest", [](Scene& s) { BuildFlightTest(s, *ShippedContent()); }}});
        world.Frames(2);
        auto* ac = Entity::Find(p.name)->GetComponent<AirplaneControl>();
        auto* recorder = Entity::Find("FlightTest/Recorder")->GetComponent<FlightRecorder>();
        // The engine is switched on and given two frames before the throttle and the stick are
        // set.
        VirtualInput::Press("TurnOn");
        world.Frames(2);
        ac->slider->SetValue(1);
        JoyStick::inputVector = {0, -1};
        // Steps one at a time to stop at lift-off. The cap of 1000 keeps a plane that never flies
        // from hanging the test, and the check on flying then fails.
        for (int step = 0; step < 1000 && !ac->flying; ++step) world.FixedSteps(1);
        world.FixedSteps(200);  // climbing out
        // The stick is shared by all planes, so left pulled it would act on the next one from its
        // first frame.
        JoyStick::inputVector = {0, 0};
        EXPECT_TRUE(ac->flying);
        EXPECT_FALSE(ac->isCrashed);
        EXPECT_GT(ac->transform().position().y, ShippedContent()->layout->FindRunway("Airport1")->center.y + 10);
        runs[p.name] = recorder->takeOffRun();
        EXPECT_GT(recorder->takeOffRun(), 50);
        // Leaves 200 units in hand: on a runway of 1000, the plane has to be up within 800.
        EXPECT_LT(recorder->takeOffRun(), shortest - 200) << "run " << recorder->takeOffRun();
    }
    const auto& first = (*planes)[0];
    // Only planes of more than twice the first one's mass are compared, and those must also need
    // more than twice its run.
    for (const auto& p : *planes)
        if (p.mass > first.mass * 2) {
            EXPECT_GT(runs[p.name], runs[first.name] * 2) << p.name << " rolls like a heavy";
        }
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// The apron tug beside the runway answers the keyboard's axes: ahead and to
// the right it drives off, held by its brakes once over its limit, and
// it settles on its wheels off the runway's surface.
TEST(FlightTestScene, GroundVehicle_DrivesOnTheKeyboardAxesBesideTheRunway) {
    TestWorld world;
    world.LoadScenes({{"FlightTest", [](Scene& s) { BuildFlightTest(s, *ShippedContent()); }}});
    Entity* tug = Entity::Find("FlightTest/GroundVehicle");
    ASSERT_TRUE(tug);
    auto* drive = tug->GetComponent<AirplaneController>();
    ASSERT_TRUE(drive);
    world.GameSeconds(2);  // settles on its springs
    // Taken after the tug has settled, so that the distance below measures driving and not the
    // drop onto its springs.
    const Vector3 parked = tug->transform().position();
    EXPECT_LT(tug->GetComponent<Rigidbody>()->velocity().magnitude(), 0.5f) << "it stands still untouched";

    Input::SetAxisDrive("Vertical", 1);
    Input::SetAxisDrive("Horizontal", 0.5f);
    world.GameSeconds(6);
    // Half of the horizontal axis has to turn the front wheel by half of the full steering angle.
    EXPECT_FLOAT_EQ(drive->frontLeftWheel->steerAngle, drive->steeringAngle * 0.5f);
    const Vector3 now = tug->transform().position();
    EXPECT_GT(std::hypot(now.x - parked.x, now.z - parked.z), 10) << "it drove off";
    // The brakes balance the motor this far over the limit.
    const float balance = drive->maxSpeed + drive->motorForce / drive->brakePerExcessSpeed;
    EXPECT_LT(tug->GetComponent<Rigidbody>()->velocity().magnitude(), balance + 2);
    // An up.y of 0.9 is a tilt of about 26 degrees; a tug on its side would be near 0.
    EXPECT_GT(tug->transform().up().y, 0.9f) << "still on its wheels";
    Input::SetAxisDrive("Vertical", 0);
    Input::SetAxisDrive("Horizontal", 0);
}

}  // namespace
}  // namespace sky

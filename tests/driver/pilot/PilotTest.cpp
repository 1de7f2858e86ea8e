/*
 * Flies the autopilot in the flight test scene and checks what its reader finds there, how its
 * fingers work the on-screen controls, and whether it can complete a landing. The tests get the
 * scene from one helper, then alternate driver calls with frames and compare the result with the
 * plane itself. Stick input is read back from a static vector, so it belongs to the whole program
 * rather than to one plane.
 */
#include "driver/pilot/Pilot.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/JoyStick.hpp"
#include "scenes/FlightTest.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky::driver {
namespace {

// The plane number goes into the store before the scenes load, so it is already there when the
// scene is built. Callers assert on the returned pointer before they use it.
AirplaneControl* FlightTest(TestWorld& w, int plane) {
    w.store().SetInt("Player", plane);
    w.LoadScenes({{"FlightTest", [](Scene& s) { BuildFlightTest(s, *ShippedContent()); }}});
    w.Frames(2);
    return Entity::FindByType<AirplaneControl>();
}

TEST(PilotTest, MissionReader_SeesTheRunwaysOfTheWorld) {
    TestWorld w;
    ASSERT_TRUE(FlightTest(w, 1));
    MissionReader reader;
    const RunwayView* harbour = reader.RunwayNamed("HarbourAirport");
    ASSERT_TRUE(harbour);
    EXPECT_EQ(harbour->tag, "Airport2");
    EXPECT_FLOAT_EQ(harbour->length, 1900);
    EXPECT_FLOAT_EQ(harbour->width, 80);
    // The heading runs from +z towards +x, so atan2 takes x first: a direction of (0.866, 0, 0.5)
    // gives 60 degrees.
    EXPECT_NEAR(std::atan2(harbour->along.x, harbour->along.z) * 180 / 3.14159265f, 60, 0.01f);
    // Compares pointers, so both lookups must hand out the same view and not two equal copies.
    EXPECT_EQ(reader.RunwayNamed("Airport1"), reader.RunwayNear(Entity::FindByType<AirplaneControl>()->transform().position()));
    EXPECT_EQ(reader.Current().kind, Goal::Kind::None) << "the flight test has no level";
}

// A panel over the controls takes the touches, as it would a player's: the
// fingers wait instead of pressing into it.
TEST(PilotTest, HudFingers_WaitWhileAPanelCoversTheControls) {
    TestWorld w;
    AirplaneControl* plane = FlightTest(w, 2);
    ASSERT_TRUE(plane);
    Entity* cover = Entity::Create("Cover");
    cover->AddComponent<RectTransform>();
    cover->AddComponent<Canvas>()->sortOrder = 50;
    Entity* dim = Entity::Create("Dim", cover);
    dim->AddComponent<RectTransform>()->StretchToParent();
    dim->AddComponent<Image>();
    w.Frame();

    HudFingers fingers;
    ASSERT_TRUE(fingers.Find());
    // The tap reports its refusal at once; the throttle and stick are judged by their values after
    // some frames.
    EXPECT_FALSE(fingers.TapEngine());
    fingers.SetThrottle(0.8f);
    fingers.SetStick({0.5f, -0.5f});
    w.Frames(3);
    EXPECT_FALSE(plane->isEngineTurnedOn);
    EXPECT_EQ(fingers.throttle(), 0);
    EXPECT_EQ(JoyStick::inputVector.x, 0);

    cover->SetActive(false);
    w.Frame();
    EXPECT_TRUE(fingers.TapEngine());
    fingers.SetThrottle(0.8f);
    fingers.SetStick({0.5f, -0.5f});
    w.Frames(2);
    EXPECT_TRUE(plane->isEngineTurnedOn);
    EXPECT_NEAR(fingers.throttle(), 0.8f, 0.01f);
    EXPECT_NEAR(JoyStick::inputVector.x, 0.5f, 0.02f);
    EXPECT_NEAR(JoyStick::inputVector.y, -0.5f, 0.02f);
    fingers.LiftAll();
    w.Frame();
    EXPECT_EQ(JoyStick::inputVector.y, 0);
}

// The whole hop of the flight test, with nothing but the on-screen controls:
// take-off from the home runway, across the sea, lined up with the harbour's
// runway and stopped on it.
TEST(PilotTest, Pilot_FliesTheFlightTestHopAndStopsOnTheHarbourRunway) {
    TestWorld w;
    AirplaneControl* plane = FlightTest(w, 2);
    ASSERT_TRUE(plane);
    Pilot pilot;
    pilot.freeLanding = "HarbourAirport";
    bool flew = false;
    const double start = Time::timeAsDouble;
    // The limit of 150 seconds makes a pilot that never lands fail below instead of looping for
    // ever.
    while (!pilot.freeLandingDone() && Time::timeAsDouble - start < 150) {
        pilot.Step();
        w.Frame();
        // Latched, so the check at the end asks whether the plane ever flew, not whether it is
        // flying then.
        flew = flew || plane->flying;
        ASSERT_NE(pilot.phase(), Pilot::Phase::Crashed) << "at " << Time::timeAsDouble - start << " s";
    }
    EXPECT_TRUE(pilot.freeLandingDone());
    EXPECT_TRUE(flew);
    // The pilot's own word is checked against the plane: almost at rest, and within the runway's
    // bounds.
    EXPECT_LT(plane->rigBody->velocity().magnitude(), 2);
    EXPECT_TRUE(pilot.reader().RunwayNamed("HarbourAirport")->Covers(plane->transform().position(), 0));
}

}  // namespace
}  // namespace sky::driver

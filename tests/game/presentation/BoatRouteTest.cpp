/*
 * Sails a boat around a square route in fixed steps and checks its speed, turning, bounds and
 * order of points. `Square` builds the boat and its path, and the two angle helpers turn its
 * orientation into headings that can be compared. The route component keeps the index of the point
 * it steers for in `next`, which the tests set or watch to follow its progress.
 */
#include "game/presentation/BoatRoute.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// Returns the heading on the ground plane in degrees: 0 looks along +z and 90 along +x. The result
// lies between -180 and 180, so it jumps when the boat turns through -z.
float Heading(const Transform& t) {
    Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
}

// Takes the shorter way round, so headings of 179 and -179 differ by 2 degrees and not by 358.
float AngleBetween(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// A square of 1,000 units at sea level, started at its first corner.
BoatRoute* Square(TestWorld& world, Vector3 start = {0, 0, 0}) {
    Entity* boat = world.Create("Boat");
    boat->transform().SetPosition(start);
    auto* route = boat->AddComponent<BoatRoute>();
    route->path = {{0, 0, 0}, {0, 0, 1000}, {1000, 0, 1000}, {1000, 0, 0}};
    return route;
}

TEST(BoatRoute, BoatRoute_StartsFacingItsNextPoint) {
    TestWorld world;
    BoatRoute* route = Square(world, {0, 0, 0});
    // From the first corner, point 2 at (1000, 0, 1000) lies on the diagonal, hence 45 degrees.
    // Point 1 would give 0.
    route->next = 2;
    world.Frame();
    EXPECT_NEAR(Heading(route->transform()), 45.0f, 0.5f);
}

// Round and round at a steady speed, turning no faster than its rate, never
// leaving the sea and never far from the square.
TEST(BoatRoute, BoatRoute_SailsTheClosedRouteSteadilyAndTurnsGradually) {
    TestWorld world;
    BoatRoute* route = Square(world);
    world.Frame();
    Transform& t = route->transform();
    std::set<int> steeredFor;
    int laps = 0;
    Vector3 last = t.position();
    float lastHeading = Heading(t);
    // Ends after two laps; the step limit keeps a boat that never completes them from running
    // forever.
    for (int step = 0; step < 20000 && laps < 2; ++step) {
        const int before = route->next;
        world.FixedSteps(1);
        const float dt = Time::fixedDeltaTime;
        const Vector3 p = t.position();
        // Speed and turn rate are compared only in steps that keep the same target point. The
        // bounds below apply to every step.
        if (route->next == before) {
            EXPECT_NEAR((p - last).magnitude(), route->speed * dt, 1e-3f) << "step " << step;
            EXPECT_LE(AngleBetween(Heading(t), lastHeading), route->turnRate * dt + 0.01f) << "step " << step;
        }
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_GT(p.x, -200.0f);
        EXPECT_LT(p.x, 1200.0f);
        EXPECT_GT(p.z, -200.0f);
        EXPECT_LT(p.z, 1200.0f);
        steeredFor.insert(route->next);
        // Going from index 3 to 0 is the wrap-around that closes a lap.
        if (before == 3 && route->next == 0) ++laps;
        last = p;
        lastHeading = Heading(t);
        // Stops at the first failing step, so one error does not repeat thousands of times.
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(laps, 2) << "the last point leads back to the first";
    EXPECT_EQ(steeredFor.size(), 4u);
}

TEST(BoatRoute, BoatRoute_WithFewerThanTwoPointsStaysPut) {
    TestWorld world;
    BoatRoute* route = Square(world, {50, 0, 50});
    // The single point is far from the boat, so any move towards it would show in the exact
    // position check.
    route->path = {{500, 0, 500}};
    world.FixedSteps(100);
    EXPECT_EQ(route->transform().position(), Vector3(50, 0, 50));
}

}  // namespace
}  // namespace sky

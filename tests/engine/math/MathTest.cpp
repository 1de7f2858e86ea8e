/*
 * Pins down the rotation conventions and the scalar helpers that other code relies on: the sign
 * and order of Euler turns, look and slerp behaviour, and clamping. Results are compared with
 * tolerances, and rotations mostly by what they do to a vector or by their dot product.
 */
#include <gtest/gtest.h>

#include "tests/support/VectorAsserts.hpp"

#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"

using namespace sky;


// The frame the game is written for: a positive x turn lowers the nose, a
// positive y turn turns right, a positive z turn raises the right wing.
TEST(Quaternion_Euler, SingleAxisTurnsFollowTheGameFrame) {
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion_Euler, ComposesZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts on a vector first: z by 50, then x by 30, then y by 40.
    Quaternion expected = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
    // A quaternion and its negative are the same rotation, so a dot product of -1 also counts as
    // equal.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, expected)), 1.0f, 1e-5f);
    // A take-off pitch under a heading tilts the nose about the plane's own wing:
    // the nose keeps the heading's direction on the ground plane and rises.
    Vector3 nose = Quaternion::Euler(-20, 90, 0) * Vector3::forward();
    // With a heading of 90 and the nose 20° up, x is cos 20° ≈ 0.94 and y is sin 20° ≈ 0.34.
    EXPECT_GT(nose.x, 0.9f);
    EXPECT_GT(nose.y, 0.3f);
    EXPECT_NEAR(nose.z, 0.0f, 1e-5f);
}

TEST(Quaternion_Euler, EulerAnglesRoundTrip) {
    struct Case { Vector3 in; };
    // Compares rotations, not angles, since different triples can describe one rotation. Pitches
    // 89 and 271 lie one degree from straight down and straight up.
    for (Case c : {Case{{10, 20, 30}}, Case{{350, 90, 5}}, Case{{45, 200, 300}}, Case{{0, 0, 0}},
                   Case{{89, 10, 0}}, Case{{271, 33, 0}}}) {
        Vector3 out = Quaternion::Euler(c.in).eulerAngles();
        Quaternion back = Quaternion::Euler(out);
        EXPECT_NEAR(std::fabs(Quaternion::Dot(back, Quaternion::Euler(c.in))), 1.0f, 1e-4f)
            << c.in.x << "," << c.in.y << "," << c.in.z;
        for (float v : {out.x, out.y, out.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
    ExpectNear(Quaternion::Euler(-10, -20, 0).eulerAngles(), {350, 340, 0}, 1e-3f);
}

TEST(Quaternion_LookRotation, LooksAlongForwardWithUpKept) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(q * Vector3::forward(), {1, 0, 0});
    ExpectNear(q * Vector3::up(), {0, 1, 0});
    // Straight up still gives a valid rotation.
    Quaternion up = Quaternion::LookRotation({0, 1, 0});
    // Forward is parallel to world up here, which leaves the roll open, so only the forward
    // direction is checked.
    ExpectNear(up * Vector3::forward(), {0, 1, 0});
}

TEST(Quaternion_Slerp, HalfwayAndClamped) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), a), 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(30, {0, 1, 0}), a), 30.0f, 1e-3f);
}

TEST(Mathf_Helpers, LerpClampsAndFriends) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A step of 3 from 9 would overshoot, so it stops at the target 10.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 2), 1);
    // The difference takes the short way round: 350 to 10 crosses 360 and is +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-2, 0, 3), 0);
}

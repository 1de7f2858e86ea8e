#pragma once
#include <gtest/gtest.h>

#include "engine/math/Vector3.hpp"

namespace sky {

// Component-wise closeness of two vectors, with the failing axis named.
inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

}  // namespace sky

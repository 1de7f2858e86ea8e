#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.hpp"

namespace sky {

class AnimatorController;

// One gear leg for the landing gear animation: its path below the animator's
// entity and its local Euler angles when up and when down.
struct LandingGearLeg {
    std::string path;
    Vector3 downEuler{};
    Vector3 upEuler{};
};

// An animator controller with the states "Open_Landing_Gear" (default, gear
// down) and "Close_Landing_Gear" that swing the legs over `seconds` and drive
// the bool "Open": true once the gear is fully down, false as soon as it
// starts to retract.
std::shared_ptr<AnimatorController> MakeLandingGearController(const std::vector<LandingGearLeg>& legs,
                                                              float seconds = 1.0f);

}  // namespace sky

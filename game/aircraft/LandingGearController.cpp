#include "game/aircraft/LandingGearController.hpp"

#include "engine/anim/AnimatorController.hpp"
#include "engine/math/Quaternion.hpp"

namespace sky {

std::shared_ptr<AnimatorController> MakeLandingGearController(const std::vector<LandingGearLeg>& legs, float seconds) {
    if (seconds <= 0) seconds = 1;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Open", true);
    // Resting with the gear down, as a plane starts on its runway.
    auto& down = c->AddState("Landing_Gear_Down", seconds);
    auto& open = c->AddState("Open_Landing_Gear", seconds);
    auto& close = c->AddState("Close_Landing_Gear", seconds);
    for (const LandingGearLeg& leg : legs) {
        const Quaternion up = Quaternion::Euler(leg.upEuler), dn = Quaternion::Euler(leg.downEuler);
        down.AnimatePose(leg.path, {PoseKey{0, {}, dn, {1, 1, 1}}}, AnimatorController::kRotation);
        open.AnimatePose(leg.path, {PoseKey{0, {}, up, {1, 1, 1}}, PoseKey{seconds, {}, dn, {1, 1, 1}}},
                         AnimatorController::kRotation);
        close.AnimatePose(leg.path, {PoseKey{0, {}, dn, {1, 1, 1}}, PoseKey{seconds, {}, up, {1, 1, 1}}},
                          AnimatorController::kRotation);
    }
    // The gear counts as down only once it is fully out, and stops counting
    // the moment it starts to fold.
    down.DriveParameter("Open", {BoolKey{0, true}});
    open.DriveParameter("Open", {BoolKey{0, false}, BoolKey{seconds, true}});
    close.DriveParameter("Open", {BoolKey{0, false}});
    return c;
}

}  // namespace sky

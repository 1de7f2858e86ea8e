#pragma once
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Vector2.hpp"

namespace sky {

class AirplaneControl;
class JoyStick;
class Slider;
class Text;

// Lets keys and game pads fly the plane through the on-screen controls. A
// key bound to a control (VirtualInput's control keys) puts a finger of its
// own on that control's centre and lifts it with the key, so it does exactly
// what a touch there would do, and nothing where a touch could not: a
// hidden, inert or covered control ignores its key. The axis "Throttle" (a
// rate, -1..1) moves the throttle slider, and "Horizontal" / "Vertical"
// steer the stick while no finger is on it. The virtual buttons "TurnLeft",
// "TurnRight" and "Land" (the driver's scripted presses) call the turn and
// landing handlers as their buttons do. Until a level's own references show
// the speed, it also keeps the speed label up to date.
class HudInput final : public Component {
public:
    Handle<AirplaneControl> plane;  // found in the scene when left unset
    Slider* throttle = nullptr;
    JoyStick* stick = nullptr;
    Text* speedLabel = nullptr;
    float throttleRate = 0.6f;       // slider travel per second at full axis

    // The plane the controls act on, or null while there is none.
    AirplaneControl* Plane();

    void Update() override;
    void OnDisable() override;
    std::string TypeName() const override { return "HudInput"; }
    std::string DebugInfo() const override;

private:
    void DriveStick();
    void PressControlsForKeys();

    static constexpr int kControlKeys = 7;
    std::array<bool, kControlKeys> keyFingerDown_{};
    std::array<Vector2, kControlKeys> keyFingerAt_{};

    float nextSearch_ = 0;     // real time of the next scene search for a plane
    bool drivingStick_ = false;
    bool fingerOnStick_ = false;
    Vector2 written_{};
};

}  // namespace sky

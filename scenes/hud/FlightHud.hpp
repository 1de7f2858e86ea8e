#pragma once
#include "scenes/planes/PlaneHud.hpp"

namespace sky {

class Button;
class Canvas;
class Entity;
class HudInput;
class Image;
class JoyStick;
class Slider;
class Text;

// The on-screen flight controls as one canvas, named so the driver and the
// level code can find each part:
//   <parent>/Canvas/Controls/JoyStick (knob: JoyStick/Knob)
//   .../Throttle            the throttle slider, 0..1, bottom to top
//   .../TurnLeft, TurnRight press and release turn the plane
//   .../Land                press and release: landing
//   .../Engine, Gear, Brake, 2x   the virtual buttons "TurnOn",
//                           "LandingGear", "Brake" and "2x" while held
//   .../SpeedMeter, SpeedMeter/Fill, SpeedLabel   the radial meter and the speed
//   .../BrakeHint           the one-time prompt to brake, hidden
//   <parent>/FrameTime      the frame-time readout, shown and hidden with F3
class FlightHud {
public:
    Canvas* canvas = nullptr;
    Entity* controls = nullptr;
    JoyStick* stick = nullptr;
    Slider* throttle = nullptr;
    Button* turnLeft = nullptr;
    Button* turnRight = nullptr;
    Button* land = nullptr;
    Button* engine = nullptr;
    Button* gear = nullptr;
    Button* brake = nullptr;
    Button* doubleThrust = nullptr;
    Image* speedoMeter = nullptr;
    Text* speedLabel = nullptr;
    Entity* brakeHint = nullptr;
    HudInput* input = nullptr;

    // Builds the canvas under `parent` (a scene root when null).
    static FlightHud Build(Entity* parent);

    // What a plane is wired to.
    PlaneHud ForPlane() const;
};

}  // namespace sky

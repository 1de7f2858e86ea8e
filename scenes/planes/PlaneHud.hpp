#pragma once

namespace sky {

class Button;
class Entity;
class Image;
class Slider;

// The interface parts a plane is wired to when it is built: the throttle,
// the speed meter, the gear and brake buttons and the brake prompt. Any may
// be null (a plane built for a test or a menu turntable flies without them).
struct PlaneHud {
    Slider* throttle = nullptr;
    Image* speedoMeter = nullptr;
    Button* landingGearButton = nullptr;
    Button* brakeButton = nullptr;
    Entity* brakePrompt = nullptr;
};

}  // namespace sky

#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class AudioSource;
class Button;

// On a wheel's trigger volume: tyre screech on touching a "Floor", the brake
// button while on it, and a one-time prompt to brake.
class WheelGrounded final : public Component {
public:
    Button* brakeButton = nullptr;
    Entity* tutorial = nullptr;       // the brake prompt
    AudioSource* tyreSound = nullptr; // own entity's, taken in Start
    bool canBePlayed = false;         // from 30 s into the level

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    std::string TypeName() const override { return "WheelGrounded"; }

private:
    Routine AllowAfter();
    void SetBrakeButton(bool on);
};

}  // namespace sky

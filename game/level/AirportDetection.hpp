#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class TutorialScript;

// An airport volume of a mission scene: a plane that enters is asked to land,
// and the volume's tag becomes the last airport reached. In the first
// mission the destination also brings up the tutorial's braking step.
class AirportDetection : public Component {
public:
    TutorialScript* tut = nullptr;  // used only in "Level1"
    bool touch = false;             // the braking step was asked for

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    std::string TypeName() const override { return "AirportDetection"; }
};

}  // namespace sky

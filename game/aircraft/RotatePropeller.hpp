#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class Rigidbody;

// Spins a propeller by the plane's speed, from 10 s into the level.
class RotatePropeller final : public Component {
public:
    Rigidbody* rigidBody = nullptr;
    float rotationSpeed = 1;
    bool isStarted = false;

    void Start() override;
    void FixedUpdate() override;
    std::string TypeName() const override { return "RotatePropeller"; }

private:
    Routine StartAfter();
};

}  // namespace sky

#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class Rigidbody;
class Tween;

// Swings a control surface back and forth while the plane is fast.
class Flaps final : public Component {
public:
    Rigidbody* rigBody = nullptr;
    Vector3 minValue{};  // local Euler angles, degrees
    Vector3 maxValue{};
    std::shared_ptr<Tween> loopSequence;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "Flaps"; }
};

}  // namespace sky

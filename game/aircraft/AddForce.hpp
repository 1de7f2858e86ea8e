#pragma once
#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// Flings a loose piece (debris) once when it starts.
class AddForce final : public Component {
public:
    Vector3 Force{};
    bool RandomForce = false;   // each axis anywhere in -Force..+Force
    Vector3 TurqueForce{};
    bool RandomTurque = false;

    void Start() override;
    std::string TypeName() const override { return "AddForce"; }
};

}  // namespace sky

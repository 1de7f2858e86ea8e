#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// A zone or solid object that fails the level when the player touches it.
class Finish : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;
    std::string TypeName() const override { return "Finish"; }
};

}  // namespace sky

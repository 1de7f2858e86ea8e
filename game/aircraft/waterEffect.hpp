#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// Spray while something skims a "Water" volume.
class waterEffect final : public Component {
public:
    Entity* waterSplash = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    std::string TypeName() const override { return "waterEffect"; }
};

}  // namespace sky

#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// Something that disappears when the plane touches it.
class Hide : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    std::string TypeName() const override { return "Hide"; }
};

}  // namespace sky

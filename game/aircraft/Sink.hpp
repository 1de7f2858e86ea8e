#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// Carries a ditched plane under the water; disabled until the plane sinks.
class Sink final : public Component {
public:
    void FixedUpdate() override;
    std::string TypeName() const override { return "Sink"; }
};

}  // namespace sky

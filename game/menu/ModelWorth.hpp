#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

// A model of the mission menu's shop: its price in "Cash". The model's entity
// name is the stored key that says it is unlocked.
class ModelWorth final : public Component {
public:
    int Worth = 0;

    std::string TypeName() const override { return "ModelWorth"; }
    std::string DebugInfo() const override;
};

}  // namespace sky

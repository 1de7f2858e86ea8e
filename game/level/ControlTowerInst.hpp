#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

// A volume on the route that asks the tower for one instruction on each entry.
class ControlTowerInst : public Component {
public:
    std::string textToShow;
    float timeDelay = 0;

    void OnTriggerEnter(Collider& other) override;
    std::string TypeName() const override { return "ControlTowerInst"; }
};

}  // namespace sky

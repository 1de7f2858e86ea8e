#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// One checkpoint of a route; a direct child of its CheckPointsManager.
class CheckPoint : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    std::string TypeName() const override { return "CheckPoint"; }
};

}  // namespace sky

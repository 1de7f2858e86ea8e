#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// A zone that shows an information panel the first time the plane reaches it.
class ShowInfo : public Component {
public:
    Entity* infoToShow = nullptr;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    std::string TypeName() const override { return "ShowInfo"; }
};

}  // namespace sky

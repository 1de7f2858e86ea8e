#pragma once
#include "engine/core/Component.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace sky {

// A hint that goes the moment the player touches its screen element.
class tutorial : public Component, public IPointerDownHandler {
public:
    Entity* Tutorial = nullptr;

    void OnPointerDown(PointerEventData& e) override;
    std::string TypeName() const override { return "tutorial"; }
};

}  // namespace sky

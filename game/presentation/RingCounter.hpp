#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class Entity;
class Text;

// The ring count of the level in the HUD: sets the shared ring counter to the
// number of rings in the active level when it starts and shows what is left;
// hidden in a level without rings.
class RingCounter final : public Component {
public:
    Entity* box = nullptr;
    Text* text = nullptr;

    void Start() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "RingCounter"; }

private:
    int total_ = 0;
    int shown_ = -1;
};

}  // namespace sky

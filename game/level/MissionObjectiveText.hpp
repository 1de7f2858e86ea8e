#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class Text;

// The mission menu's objective line: follows the stored selection
// ("MissionSelected", 0-based) on the label of its own entity.
class MissionObjectiveText : public Component {
public:
    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "MissionObjectiveText"; }

private:
    Text* label_ = nullptr;
};

}  // namespace sky

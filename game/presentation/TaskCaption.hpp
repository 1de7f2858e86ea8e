#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class Entity;
class Text;

// Shows the text of the level's current task (the level script's taskTexts)
// in the HUD while that task is on, and hides the box between tasks.
class TaskCaption final : public Component {
public:
    Entity* box = nullptr;  // hidden while no task is on
    Text* text = nullptr;

    void LateUpdate() override;
    std::string TypeName() const override { return "TaskCaption"; }
};

}  // namespace sky

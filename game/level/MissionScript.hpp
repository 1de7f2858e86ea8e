#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

namespace sky {

class Text;

// Writes the objective of the loaded mission scene ("Level1" … "Level30").
class MissionScript : public Component {
public:
    static constexpr int kMissions = 30;

    Text* objectiveText = nullptr;

    // Mission `number`'s objective (1..30), or null outside the thirty.
    static const char* Objective(int number);
    // The objective a scene of this name shows: its mission's, and for any
    // other name the checkpoint run most missions are.
    static std::string ObjectiveForScene(std::string_view sceneName);

    void Start() override;
    std::string TypeName() const override { return "MissionScript"; }
};

}  // namespace sky

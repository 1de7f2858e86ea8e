#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

// Types the level's story into the label on its own entity, one character
// at a time, each time it is shown. The waits are real time, so the story
// types on while the game is paused.
class BookReadingScript final : public Component {
public:
    std::string Story;        // set by the level bootstrap at scene creation
    float waitTime1 = 0.1f;   // real seconds before typing starts
    float waitTime2 = 0.05f;  // real seconds after each character

    Routine AutoTypeLion1();

    void OnEnable() override;
    std::string TypeName() const override { return "BookReadingScript"; }

private:
    Coroutine typing_;
};

}  // namespace sky

#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// Starts the level clock of a timed level once the player has read the story:
// when the story panel closes (OK or its own ten seconds). The clock is
// class-wide, so it is also switched off when the level wakes, in case the
// last scene left it running.
class LevelClock final : public Component {
public:
    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "LevelClock"; }

private:
    bool storySeen_ = false;
    bool started_ = false;
};

}  // namespace sky

#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class Button;
class Entity;

// The look of one day of the reward calendar: its three markers and whether
// its button takes a tap. The day face stays on in every look, so a locked
// or claimed day still shows what it pays.
class Reward_State final : public Component {
public:
    Entity* InActive = nullptr;   // the locked marker
    Entity* Active = nullptr;     // the day face
    Entity* Collected = nullptr;  // the claimed marker
    Button* button = nullptr;     // the day's button; the one on this entity when unset

    void InActive_state();   // locked: not clickable
    void Active_state();     // claimable
    void Collected_state();  // claimed: not clickable

    void Awake() override;
    std::string TypeName() const override { return "Reward_State"; }
    std::string DebugInfo() const override;

private:
    void Show(bool inActive, bool collected, bool clickable);
};

}  // namespace sky

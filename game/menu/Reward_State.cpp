/*
 * Switches a calendar day between three looks, each one a fixed set of markers and a clickable
 * flag passed to Show.
 */
#include "game/menu/Reward_State.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"

namespace sky {

void Reward_State::Awake() {
    if (!button) button = GetComponent<Button>();
}

void Reward_State::Show(bool inActive, bool collected, bool clickable) {
    // Looked up again in case a look is set before Awake has run.
    if (!button) button = GetComponent<Button>();
    if (InActive) InActive->SetActive(inActive);
    if (Active) Active->SetActive(true);
    if (Collected) Collected->SetActive(collected);
    if (button) button->interactable = clickable;
}

void Reward_State::InActive_state() { Show(true, false, false); }
void Reward_State::Active_state() { Show(false, false, true); }
void Reward_State::Collected_state() { Show(false, true, false); }

std::string Reward_State::DebugInfo() const {
    // The claimed marker is tested first, so it wins if both are on.
    if (Collected && Collected->activeSelf()) return "collected";
    if (InActive && InActive->activeSelf()) return "locked";
    return "claimable";
}

}  // namespace sky

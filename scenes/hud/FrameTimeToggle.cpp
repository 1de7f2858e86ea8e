/*
 * Applies the stored choice at start, then flips it on each F3 press and writes it back.
 */
#include "scenes/hud/FrameTimeToggle.hpp"

#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/presentation/FPSDisplay.hpp"
#include "scenes/hud/FrameProfileReadout.hpp"

namespace sky {

void FrameTimeToggle::Start() {
    const SettingsStore* store = SettingsStore::TryActive();
    // With no store or no saved value, the readout starts hidden.
    const bool show = store && store->GetInt(kKey, 0) == 1;
    if (display) display->SetEnabled(show);
    if (profile) profile->SetEnabled(show);
}

void FrameTimeToggle::Update() {
    if (!display || !Input::GetKeyDown(KeyCode::F3)) return;
    // The display's state decides for both, so they match after a press.
    const bool show = !display->enabled();
    display->SetEnabled(show);
    if (profile) profile->SetEnabled(show);
    if (SettingsStore* store = SettingsStore::TryActive()) store->SetInt(kKey, show ? 1 : 0);
}

}  // namespace sky

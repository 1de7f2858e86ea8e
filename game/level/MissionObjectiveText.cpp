#include "game/level/MissionObjectiveText.hpp"

#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/MissionScript.hpp"

namespace sky {

void MissionObjectiveText::Awake() { label_ = GetComponent<Text>(); }

void MissionObjectiveText::Update() {
    SettingsStore* store = SettingsStore::TryActive();
    if (!label_ || !store) return;
    // A selection outside the thirty leaves the last text standing.
    if (const char* text = MissionScript::Objective(store->GetInt("MissionSelected", 0) + 1)) label_->text = text;
}

}  // namespace sky

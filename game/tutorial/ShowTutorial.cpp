/*
 * Start reads the stored flag into `value` and shows the hint only for 0; a click sets both, so a
 * later Start finds 1 and keeps it hidden.
 */
#include "game/tutorial/ShowTutorial.hpp"

#include "engine/core/Entity.hpp"
#include "engine/store/SettingsStore.hpp"

namespace sky {

void ShowTutorial::Start() {
    SettingsStore* store = SettingsStore::TryActive();
    value = store ? store->GetInt(TutorialName, 0) : 0;
    if (Tutorial) Tutorial->SetActive(value == 0);
}

void ShowTutorial::TutorialClicked() {
    if (value != 0) return;
    // Set even without a store, so repeated clicks stop at the check above.
    value = 1;
    if (SettingsStore* store = SettingsStore::TryActive()) store->SetInt(TutorialName, 1);
    if (Tutorial) Tutorial->SetActive(false);
}

}  // namespace sky

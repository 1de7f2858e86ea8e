/*
 * Runs a tutorial as a chain of steps, each started by the click that ends the one before. Start
 * hides everything and shows pair 0; a click on pair n goes through Advance, which hides
 * instruction n and decides whether ShowPair may bring in n + 1. Stored flags mark the pairs
 * already shown, so a repeated click does not reopen one.
 */
#include "game/tutorial/TutorialManager.hpp"

#include <string>

#include "engine/core/Entity.hpp"
#include "engine/store/SettingsStore.hpp"

namespace sky {
namespace {

std::string Key(int k) { return "Tutorial" + std::to_string(k); }

void SetShown(Entity* e, bool on) {
    if (e) e->SetActive(on);
}

int Stored(int k) {
    SettingsStore* store = SettingsStore::TryActive();
    return store ? store->GetInt(Key(k), 0) : 0;
}

void Store(int k, int value) {
    if (SettingsStore* store = SettingsStore::TryActive()) store->SetInt(Key(k), value);
}

}  // namespace

void TutorialManager::Start() {
    SetShown(Dashboard, false);
    SetShown(miniMap, false);
    SetShown(brakes, false);
    for (std::size_t i = 0; i < tutorialButtons.size(); ++i) {
        SetShown(tutorialButtons[i], false);
        // With three buttons this clears "Tutorial1" to "Tutorial3"; pair 0 is shown below without
        // a flag of its own.
        Store(static_cast<int>(i) + 1, 0);
    }
    for (Entity* e : instructions) SetShown(e, false);
    if (!tutorialButtons.empty()) SetShown(tutorialButtons[0], true);
    if (!instructions.empty()) SetShown(instructions[0], true);
}

bool TutorialManager::Advance(int no, int& next) {
    if (no < 0 || no >= static_cast<int>(instructions.size())) return false;
    SetShown(instructions[static_cast<std::size_t>(no)], false);
    next = no + 1;
    // With three buttons, a click on 2 gives next = 3: no pair is left, so the series ends here.
    if (next >= static_cast<int>(tutorialButtons.size())) {
        SetShown(Dashboard, true);
        SetShown(miniMap, true);
        return false;
    }
    return Stored(next) == 0;
}

void TutorialManager::ShowPair(int next) {
    // Indexed without a check, because Advance returns true only for a `next` below the button
    // count. The instruction list may be shorter.
    SetShown(tutorialButtons[static_cast<std::size_t>(next)], true);
    if (next < static_cast<int>(instructions.size())) SetShown(instructions[static_cast<std::size_t>(next)], true);
    Store(next, 1);
}

void TutorialManager::tutorialClicked(int no) {
    if (!entity().activeInHierarchy()) return;
    int next = 0;
    if (Advance(no, next)) ShowPair(next);
}

Routine TutorialManager::delay(int no) {
    int next = 0;
    if (!Advance(no, next)) co_return;
    // Advance has already hidden the old instruction, so the wait falls between the two.
    co_await Wait::Seconds(3);
    ShowPair(next);
}

}  // namespace sky

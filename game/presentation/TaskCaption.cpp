/*
 * Each frame looks up the current task by index and matches the caption box and its text to it.
 */
#include "game/presentation/TaskCaption.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/Level.hpp"

namespace sky {

void TaskCaption::LateUpdate() {
    const Level* level = Level::instance;
    const int i = level ? level->taskCount : -1;
    // Both lists are bounds-checked because their lengths may differ; without a level i is -1 and
    // the box is hidden.
    const bool on = level && i >= 0 && i < static_cast<int>(level->tasks.size()) &&
                    i < static_cast<int>(level->taskTexts.size()) && level->tasks[static_cast<std::size_t>(i)] &&
                    level->tasks[static_cast<std::size_t>(i)]->activeInHierarchy();
    if (on && text) {
        const std::string& wanted = level->taskTexts[static_cast<std::size_t>(i)];
        if (text->text != wanted) text->text = wanted;
    }
    if (box && box->activeSelf() != on) box->SetActive(on);
}

}  // namespace sky

/*
 * Switches the class-wide level clock on once, after the story panel has been seen open and then
 * closed, or straight away when there is no panel to wait for.
 */
#include "game/level/LevelClock.hpp"

#include "engine/core/Entity.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/Timer.hpp"

namespace sky {

void LevelClock::Awake() { Timer::timerIsRunning = false; }

void LevelClock::Update() {
    if (started_) return;
    const GamePlayReferences* refs = GamePlayReferences::Instance;
    const Entity* story = refs ? refs->storyPanel : nullptr;
    if (story && story->activeInHierarchy()) {
        storySeen_ = true;
        return;
    }
    if (story && !storySeen_) return;  // not shown yet this level
    started_ = true;
    Timer::timerIsRunning = true;
}

}  // namespace sky

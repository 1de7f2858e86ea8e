/*
 * Counts the shared time down while timerIsRunning is set, then shows the fail panel.
 */
#include "game/level/Timer.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"

namespace sky {

void Timer::Awake() {
    if (levelTime > 0) timeRemaining = levelTime;
}

void Timer::Update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        // Drawn before the subtraction, so a negative time is never shown; the failure follows on
        // the next running update.
        DisplayTime(timeRemaining);
        timeRemaining -= Time::deltaTime;
    } else {
        levelFail();
        timeRemaining = 0;
        // Clearing the switch keeps levelFail from repeating every frame.
        timerIsRunning = false;
    }
}

void Timer::DisplayTime(float timeToDisplay) {
    int minutes = static_cast<int>(std::floor(timeToDisplay / 60));
    // Both parts round down: 125.7 gives 2 minutes and 5 seconds, shown as "02:05".
    int seconds = static_cast<int>(std::floor(std::fmod(timeToDisplay, 60.0f)));
    if (timeText) timeText->text = fmt::format("{:02}:{:02}", minutes, seconds);
}

void Timer::levelFail() {
    if (levelFailed) levelFailed->SetActive(true);
    SettingsStore* store = SettingsStore::TryActive();
    if (store && store->GetString("Viber") == "On") Device::Vibrate();
}

}  // namespace sky

#include "game/menu/GameManager.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/menu/Menu1.hpp"
#include "game/menu/gamplaymanager.hpp"

namespace sky {
namespace {

void Close(Menu1* menu) {
    if (menu) menu->SetIsOpen(false);
}

}  // namespace

void GameManager::OnEnable() {
    // The control stops the level's sounds right before it freezes an ended
    // mission. The outcome panel waits for that moment: a button pressed
    // before it would start its one-second load only for the freeze that
    // follows to hold the load for good.
    stopListener_ = GameplayControl::stopLevelSounds.AddListener([this] {
        if (!control) control = Entity::FindByType<GameplayControl>();
        if (control && (control->levelClear || control->gameOver)) ended_ = true;
    });
}

void GameManager::OnDisable() {
    if (stopListener_ >= 0) GameplayControl::stopLevelSounds.RemoveListener(stopListener_);
    stopListener_ = -1;
}

void GameManager::Start() {
    Time::timeScale = 1;
    GameOver = false;
    GamePaused = false;
    LevelCleared = false;
    SettingsStore& store = SettingsStore::Active();
    for (const char* key : {"Pause", "LevelClear", "GameOver", "RewardVideo", "Load"}) store.SetInt(key, 0);
    GameOverOnce = true;
    LevelClearedOnce = true;
    PauseOnce = true;
    if (!control) control = Entity::FindByType<GameplayControl>();
}

void GameManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Time::timeScale = kPausedTimeScale;
        GamePaused = true;
    }

    if (ended_ && control) {
        if (control->levelClear && LevelClearedOnce) {
            LevelClearedOnce = false;
            LevelCleared = true;
            ShowOutcome(Levelclear_menu, "LevelClear");
        } else if (control->gameOver && GameOverOnce) {
            GameOverOnce = false;
            GameOver = true;
            ShowOutcome(GameOver_Menu, "GameOver");
        }
    }

    if (GamePaused && !GameOver && !LevelCleared) {
        // The desktop build never hides or captures the cursor, so there is
        // nothing to give back to the player here.
        if (Manager) Manager->OtherMenuopen(Pause_Menu);
        Close(gameplaymenu);
        Time::timeScale = kPausedTimeScale;
        AudioListener::volume = 0;
        if (PauseOnce) {
            Log::Info("Pause");
            PauseOnce = false;
            SettingsStore::Active().SetInt("Pause", 1);
        }
    }
}

// A mission's end replaces whatever was on screen, the pause panel too (Back
// may have been pressed while the plane came to rest).
void GameManager::ShowOutcome(Menu1* panel, const char* key) {
    GamePaused = false;
    Close(Pause_Menu);
    Close(gameplaymenu);
    if (Manager) Manager->OtherMenuopen(panel);
    SettingsStore::Active().SetInt(key, 1);
}

void GameManager::gamepause() {
    Time::timeScale = kPausedTimeScale;
    GamePaused = true;
}

// The phone showed its large activity indicator here; the desktop has none,
// and the loading panel's percentage already tells the player to wait.
void GameManager::Load() {}

std::string GameManager::DebugInfo() const {
    if (LevelCleared) return "level cleared";
    if (GameOver) return "game over";
    return GamePaused ? "paused" : "running";
}

}  // namespace sky

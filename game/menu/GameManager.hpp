#pragma once
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class GameplayControl;
class Menu1;
class gamplaymanager;

// The level state of a mission scene: pause with the Back key or the pause
// button, and the level-clear and game-over panels once the mission's
// control has latched its outcome and frozen the level.
class GameManager final : public Component {
public:
    static inline bool GameOver = false;
    static inline bool LevelCleared = false;
    static inline bool GamePaused = false;
    static inline bool PauseOnce = false;
    static inline const ClassState classState{"GameManager", GameOver, LevelCleared, GamePaused, PauseOnce};

    // A paused mission is not stopped completely.
    static constexpr float kPausedTimeScale = 0.00001f;

    Menu1* Levelclear_menu = nullptr;
    Menu1* Pause_Menu = nullptr;
    Menu1* GameOver_Menu = nullptr;
    Menu1* gameplaymenu = nullptr;
    gamplaymanager* Manager = nullptr;
    // The mission's own control, whose latches end the mission; found in the
    // scene at start when the builder leaves it unset.
    GameplayControl* control = nullptr;
    bool GameOverOnce = false;
    bool LevelClearedOnce = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void gamepause();
    void Load();

    std::string TypeName() const override { return "GameManager"; }
    std::string DebugInfo() const override;

private:
    void ShowOutcome(Menu1* panel, const char* key);
    int stopListener_ = -1;
    bool ended_ = false;  // the control's outcome routine has frozen the level
};

}  // namespace sky

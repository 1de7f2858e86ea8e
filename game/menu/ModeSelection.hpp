#pragma once
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class AudioSource;
class Entity;
class LoadScreen;

// The mode-selection screen: stores the picked mode and opens level
// selection, or for free flight the flight scene straight away.
class ModeSelection final : public Component {
public:
    // The scene the way back leads to, set by whoever opens this screen
    // ("MainMenu" or "PlaneSelection"); kept for the whole run, empty at first.
    static inline std::string backScene;
    static inline const ClassState classState{"ModeSelection", backScene};

    Entity* levelsloadingScreen = nullptr;
    Entity* freeModeloadingScreen = nullptr;
    LoadScreen* backLoading = nullptr;
    AudioSource* normalButtonSound = nullptr;
    // Markers on the crash and free modes; nothing in the game locks a mode.
    Entity* crashModeLock = nullptr;
    Entity* freeModeLock = nullptr;

    void Start() override;
    void OnApplicationQuit() override;

    // The mode buttons pass 1, 2 or 3.
    void ModeSelected(int selectedMode);
    void BackButton();

    std::string TypeName() const override { return "ModeSelection"; }
};

}  // namespace sky

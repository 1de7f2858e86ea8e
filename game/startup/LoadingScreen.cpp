/*
 * Picks the location by first match, so reloading an active "MainMenu" gives "Restarted", not
 * "BackToMainMenu", unless `leadsToNextLevel` is set.
 */
#include "game/startup/LoadingScreen.hpp"

#include "engine/core/Scene.hpp"

namespace sky {

std::string LoadingScreen::GetLocation() const {
    if (sceneToLoad == SceneManager::GetActiveScene().name && !leadsToNextLevel) return "Restarted";
    if (sceneToLoad == "MainMenu") return "BackToMainMenu";
    return "GoingGamePlay";
}

}  // namespace sky

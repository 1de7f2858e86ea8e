#include "game/startup/SplashScene.hpp"

#include "engine/core/Scene.hpp"

namespace sky {

void SplashScene::LoadScene() { StartCoroutine(LoadRoutine()); }

Routine SplashScene::LoadRoutine() {
    co_await Wait::Seconds(3);
    // Activates as soon as it has loaded.
    SceneManager::LoadSceneAsync(SceneManager::GetActiveScene().buildIndex + 1);
}

}  // namespace sky

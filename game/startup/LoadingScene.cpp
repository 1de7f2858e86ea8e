/*
 * Start launches one coroutine whose two waits run back to back, 4 + 2 = 6 seconds, before the
 * load.
 */
#include "game/startup/LoadingScene.hpp"

#include "engine/core/Scene.hpp"

namespace sky {

void LoadingScene::Start() { StartCoroutine(LoadRoutine()); }

Routine LoadingScene::LoadRoutine() {
    co_await Wait::Seconds(4);
    co_await Wait::Seconds(2);
    SceneManager::LoadScene(sceneToLoad);
}

}  // namespace sky

/*
 * Start launches a coroutine that waits in real time, so the game's time scale does not change the
 * delay.
 */
#include "game/startup/MenuWithoutAds.hpp"

#include "engine/core/Scene.hpp"

namespace sky {

void MenuWithoutAds::Start() { StartCoroutine(LoadSceneWithoutAds()); }

Routine MenuWithoutAds::LoadSceneWithoutAds() {
    co_await Wait::Realtime(3);
    SceneManager::LoadScene(kMainMenu);
}

}  // namespace sky

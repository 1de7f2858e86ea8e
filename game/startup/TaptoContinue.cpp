#include "game/startup/TaptoContinue.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Scene.hpp"

namespace sky {

void TaptoContinue::LoadMenu() {
    // The main menu comes in as soon as it has loaded.
    async1 = SceneManager::LoadSceneAsync(1);
    if (LoadingScreen) LoadingScreen->SetBool("isOpen", true);
}

}  // namespace sky

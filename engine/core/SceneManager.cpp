/*
 * Forwards scene calls to the current engine's loader, which holds the build list. Names are first
 * turned into build indices, so every load ends in the same Request; an async load also passes
 * along an operation for the caller to poll.
 */
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/detail/SceneLoader.hpp"

namespace sky {

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { Engine::Current().scenes_->SetBuildList(std::move(scenes)); }

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Current().scenes_->buildList().size());
}

// With duplicate names the first entry wins: in a list A, B, A the name A gives 0.
int SceneManager::BuildIndexOf(std::string_view name) {
    auto& list = Engine::Current().scenes_->buildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) {
    auto& list = Engine::Current().scenes_->buildList();
    // Tested before the cast to size_t, which would turn -1 into a huge index.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
    return list[static_cast<size_t>(buildIndex)].name;
}

void SceneManager::LoadScene(int buildIndex) { Engine::Current().scenes_->Request(buildIndex, nullptr); }

void SceneManager::LoadScene(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return;
    }
    LoadScene(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::Current().scenes_->Request(buildIndex, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        // The caller gets a non-null operation that belongs to no request, so its isDone stays
        // false.
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(i);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

}  // namespace sky

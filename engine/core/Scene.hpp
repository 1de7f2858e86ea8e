#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Entity;
class Scene;
namespace detail {
class SceneLoader;
}

// One entry of the build list: the builder creates the scene's entities.
struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
};

class Scene {
public:
    std::string name;
    int buildIndex = -1;

    std::vector<Entity*> GetRootEntities() const;
    bool isLoaded() const { return loaded_; }

private:
    friend class detail::SceneLoader;
    bool loaded_ = true;
};

// A background scene load. progress stays at 0.9 while the scene is ready
// but held by allowSceneActivation = false, and becomes 1 when it is active.
class AsyncOperation {
public:
    bool allowSceneActivation = true;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class detail::SceneLoader;
    float progress_ = 0;
    bool done_ = false;
    bool ready_ = false;
    int targetIndex = -1;
};

// Scene loading through the current engine. A load switches scenes at the
// end of the frame; an unknown name or index logs an error and does nothing.
class SceneManager {
public:
    static void SetBuildList(std::vector<SceneEntry> scenes);
    static int sceneCountInBuildSettings();
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene& GetActiveScene();
    // Build index for a name, or -1.
    static int BuildIndexOf(std::string_view name);
    static std::string NameOf(int buildIndex);
};

}  // namespace sky

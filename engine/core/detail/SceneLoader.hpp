#pragma once
#include <memory>
#include <vector>

#include "engine/core/Scene.hpp"

namespace sky {
class Engine;
}

namespace sky::detail {

// The build list, the loaded scenes and the loads asked for. A load
// switches scenes at step 8 of the frame; an async load takes one frame to
// become ready and then waits for allowSceneActivation.
class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);

    Scene& active() { return *active_; }
    Scene& kept() { return *kept_; }
    int pendingIndex() const { return pending_; }

    void SetBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    // An index outside the build list logs an error and does nothing.
    void Request(int index, std::shared_ptr<AsyncOperation> op);
    // Step 8: loads the scene asked for, if any is due.
    void SwitchIfDue();

private:
    void Load(int index);

    Engine& engine_;
    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    int pending_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;
};

}  // namespace sky::detail

/*
 * Queues scene loads by build index and swaps the active scene at one point in the frame. Request
 * records either a plain index or an async operation; SwitchIfDue takes at most one of them per
 * call and hands it to Load, which tears down the old scene before building the next. The kept
 * scene is created once here, and Load leaves it alone.
 */
#include "engine/core/detail/SceneLoader.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/detail/DestroyQueue.hpp"
#include "engine/core/detail/Lifecycle.hpp"

namespace sky::detail {

SceneLoader::SceneLoader(Engine& engine) : engine_(engine) {
    active_ = std::make_unique<Scene>();
    active_->name = "Untitled";
    kept_ = std::make_unique<Scene>();
    kept_->name = "DontDestroyOnLoad";
}

void SceneLoader::Request(int index, std::shared_ptr<AsyncOperation> op) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index {} couldn't be loaded because it is not in the build list ({} scenes)",
                   index, buildList_.size());
        return;
    }
    if (op) {
        op->targetIndex = index;
        asyncOps_.push_back(std::move(op));
    } else {
        // A later plain request overwrites an earlier one, so only the last index asked for before
        // the switch is loaded.
        pending_ = index;
    }
}

void SceneLoader::SwitchIfDue() {
    int target = -1;
    std::shared_ptr<AsyncOperation> finishing;
    // A plain request goes first, and async operations make no progress in that call. Only the
    // front of the async queue is looked at, so one held back by allowSceneActivation also holds
    // up those behind it.
    if (pending_ >= 0) {
        target = pending_;
        pending_ = -1;
    } else if (!asyncOps_.empty()) {
        auto& op = asyncOps_.front();
        if (!op->ready_) {
            // Loading takes this frame; the scene is ready from the next.
            op->ready_ = true;
            op->progress_ = 0.9f;
        } else if (op->allowSceneActivation) {
            target = op->targetIndex;
            // The pointer is copied before the erase because `op` refers to the slot being
            // removed.
            finishing = op;
            asyncOps_.erase(asyncOps_.begin());
        }
    }
    if (target < 0) return;
    Load(target);
    // Marked done only after Load returns, so code that sees done_ finds the new scene already
    // active.
    if (finishing) {
        finishing->progress_ = 1.0f;
        finishing->done_ = true;
    }
}

void SceneLoader::Load(int index) {
    Scene& old = *active_;
    for (EngineSystem* s : engine_.systems_)
        if (s) s->OnSceneUnloading(old);
    for (Entity* r : engine_.RootsOf(old)) engine_.destroys_->DestroyNow(*r);
    engine_.destroys_->Process();
    // Entities still pointing at the old scene (none should) would dangle; keep the
    // old Scene object alive until the new one replaces it.
    auto next = std::make_unique<Scene>();
    next->name = buildList_[static_cast<size_t>(index)].name;
    next->buildIndex = index;
    old.loaded_ = false;
    active_ = std::move(next);
    engine_.lifecycle_->BeginBatch();
    if (auto& build = buildList_[static_cast<size_t>(index)].build) build(*active_);
    engine_.lifecycle_->EndBatch();
    Log::Info("scene '{}' loaded", active_->name);
}

}  // namespace sky::detail

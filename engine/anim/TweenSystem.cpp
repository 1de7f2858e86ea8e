/*
 * Shares ownership of running tweens and advances each by scaled or unscaled time. Tweens leave
 * the list once finished or killed; paused ones stay, as they are still active.
 */
#include "engine/anim/TweenSystem.hpp"

#include <algorithm>

#include "engine/anim/Tween.hpp"
#include "engine/core/Time.hpp"

namespace sky {

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenSystem::Update(float scaledDt, float unscaledDt) {
    // A completion callback may start new tweens; they begin next frame.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<Tween> t = tweens_[i];  // kept alive through its callbacks
        if (t->isActive()) t->Advance(t->unscaled() ? unscaledDt : scaledDt);
    }
    // Removal waits until the loop is over so the indices above stay put.
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->isActive(); });
}

void TweenSystem::KillAll() {
    // Killed without completing, so no completion callbacks run, and outside holders see the tween
    // as inactive.
    for (auto& t : tweens_) t->Kill();
    tweens_.clear();
}

std::size_t TweenSystem::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) { return t->isActive(); }));
}

void TweenSystem::OnAfterUpdate() { Update(Time::deltaTime, Time::unscaledDeltaTime); }

}  // namespace sky

/*
 * Holds handles to the registered animators and ticks the active, enabled ones with scaled or
 * unscaled time, as each one's update mode asks. Update takes its count before the loop and drops
 * dead handles after it.
 */
#include "engine/anim/AnimatorSystem.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/core/Time.hpp"

namespace sky {

void AnimatorSystem::Register(Animator& animator) {
    // A second entry would tick the same animator twice a frame.
    for (const auto& h : animators_)
        if (h.get() == &animator) return;
    animators_.emplace_back(&animator);
}

void AnimatorSystem::Update(float scaledDt, float unscaledDt) {
    // A track's setter may create animators; those wait for the next frame.
    const std::size_t n = animators_.size();
    // Indexed because an animator registered during a tick can reallocate the vector.
    for (std::size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i].get())
            if (a->isActiveAndEnabled())
                a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt);
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h.alive(); });
}

std::size_t AnimatorSystem::animatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](const Handle<Animator>& h) { return h.alive(); }));
}

void AnimatorSystem::OnAfterUpdate() { Update(Time::deltaTime, Time::unscaledDeltaTime); }

}  // namespace sky

#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"

namespace sky {

class Animator;

// Ticks every active, enabled animator once a frame, after Update and the
// routines (so parameters set there show the same frame) and before
// LateUpdate (so followers see the animated pose).
class AnimatorSystem final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Animation;
    void Register(Animator& animator);
    // Ticks every animator by the delta of its update mode.
    void Update(float scaledDt, float unscaledDt);
    std::size_t animatorCount() const;

    void OnAfterUpdate() override;

private:
    std::vector<Handle<Animator>> animators_;
};

}  // namespace sky

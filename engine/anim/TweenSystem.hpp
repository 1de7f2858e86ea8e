#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"

namespace sky {

class Tween;

// Advances every live tween once a frame, after Update and the routines, so
// a tween paused or played in Update takes effect that same frame.
class TweenSystem final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Tweens;
    void Add(std::shared_ptr<Tween> tween);
    void Update(float scaledDt, float unscaledDt);
    void KillAll();
    std::size_t activeCount() const;

    void OnAfterUpdate() override;

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace sky

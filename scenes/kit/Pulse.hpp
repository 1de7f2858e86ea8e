#pragma once
#include "engine/core/Component.hpp"
#include "engine/math/Vector2.hpp"

namespace sky {

class Image;

// A glow that breathes: its box swells and shrinks and its colour fades in
// and out, on real time, so it draws the eye even on a paused screen. Used
// for "something waits for you here" (a reward ready to claim).
class Pulse final : public Component {
public:
    Image* image = nullptr;  // on this entity when unset
    float period = 1.2f;     // seconds for one breath
    float grow = 0.18f;      // how much larger the box gets at the top of a breath
    float minAlpha = 0.25f;  // the colour's alpha at the bottom of a breath

    void OnEnable() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "Pulse"; }

private:
    bool based_ = false;
    Vector2 baseSize_{};
    float baseAlpha_ = 1;
    float phase_ = 0;
};

}  // namespace sky

#pragma once
#include <array>

#include "engine/core/Object.hpp"
#include "engine/math/Vector2.hpp"

namespace sky {
class Entity;
class JoyStick;
class Slider;
}  // namespace sky

namespace sky::driver {

// The pilot's fingers on the on-screen flight controls. Every touch goes
// through the pointer queue, exactly as a player's finger would, so covered,
// hidden or non-interactable controls behave as they do in play. Each
// control has a finger of its own, so the stick, the throttle and a held
// button can all be worked at once.
class HudFingers {
public:
    enum class Hold { TurnLeft, TurnRight, Land, Brake, Count };

    // Looks for the controls of the loaded scene (found by the stick);
    // false while there are none.
    bool Find();
    bool found() const { return stick_.get() != nullptr; }

    // A tap at the centre of any widget (the engine button, a panel's OK).
    bool Tap(const Entity* widget);
    // A tap on the engine button.
    bool TapEngine();
    // Holds a button down until released; asks again only on a change.
    void SetHeld(Hold button, bool down);
    bool held(Hold button) const { return held_[static_cast<int>(button)]; }
    // A tap on the throttle where `value` lies, when it is not there already.
    void SetThrottle(float value);
    float throttle() const;
    // A finger on the stick at `v` (each axis -1..1); lifted near the middle.
    void SetStick(Vector2 v);
    // Every finger off the screen.
    void LiftAll();

private:
    Entity* Control(const char* name) const;
    bool StickPoint(Vector2 v, Vector2& screen) const;

    Handle<JoyStick> stick_;
    Handle<Slider> throttle_;
    Handle<Entity> controls_;
    std::array<bool, static_cast<int>(Hold::Count)> held_{};
    std::array<Vector2, static_cast<int>(Hold::Count)> heldAt_{};
    bool stickDown_ = false;
    Vector2 stickAt_{};
    Vector2 stickWanted_{};  // what the finger asked of the stick last time
};

}  // namespace sky::driver

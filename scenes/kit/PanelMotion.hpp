#pragma once
#include <memory>

namespace sky {

class Animator;
class AnimatorController;
class Entity;

// How the menus' panels come and go: a panel slides up into place while it
// fades in, and sinks and fades away when it closes. The motion runs on real
// time, so a panel still opens over a paused or frozen level.
//
// The controller's bools "On" and "isOpen" both open the panel (two panel
// components of the menus drive one each); it closes when neither holds. Its
// states are "Hidden" (never opened), "Open" and "Closed"; a panel takes
// input only while "Open" (the panel component reads that state).
class PanelMotion {
public:
    static constexpr float kOpenSeconds = 0.25f;
    static constexpr float kCloseSeconds = 0.18f;
    static constexpr float kSlide = 60;  // canvas units below its place a panel starts and ends

    // One controller shared by every panel.
    static std::shared_ptr<AnimatorController> Controller();
    // Gives a stretched panel its canvas group (see-through, taking no taps
    // until it opens) and its animator.
    static Animator* Attach(Entity& panel);
};

}  // namespace sky

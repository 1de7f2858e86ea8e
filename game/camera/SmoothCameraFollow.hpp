#pragma once
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// The chase camera: trails `target` at `offset` in the target's own axes and
// keeps looking at it. A building crash hands it over to a fixed viewpoint
// (SwitchCamera), after which it never follows again in this level.
class SmoothCameraFollow final : public Component {
public:
    Handle<Transform> target;       // the plane; set by the level bootstrap
    Vector3 offset{};               // editor-set, in the target's frame
    float smoothSpeed = 0.125f;     // share of the remaining gap closed per physics step
    bool isCamSwitched = false;
    // What the hand-over does to the level around it. The level's references
    // fill these in when they wake, so the camera needs to know no level.
    Entity* fadeImage = nullptr;          // shown 1 s after the switch
    std::function<void()> viewpointDone;  // when the viewpoint's 5 s are over

    // Starts the cut-scene hand-over to the viewpoint `tra`: after 1 s of game
    // time the fade shows, after 0.5 s more of real time the clock runs five
    // times faster and the camera jumps to `tra`, and 5 s of real time later
    // viewpointDone is called (the level's task is done).
    void SwitchCamera(Transform* tra);

    void FixedUpdate() override;
    std::string TypeName() const override { return "SmoothCameraFollow"; }

private:
    Routine SwitchCameraRoutine(Handle<Transform> tra);
};

}  // namespace sky

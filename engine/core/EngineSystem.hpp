#pragma once
#include <cstddef>

namespace sky {

class Scene;

// The order in which the frame calls the engine systems at each of their
// hooks, whatever order they were created in. Within a hook, this is the
// order that counts: the sound clock moves on before a click can start a
// sound, and the delayed analytics callbacks come before the animators and
// tweens. Each system names its slot (`static constexpr SystemSlot kSlot`);
// a new system takes a new slot here, at the place its hooks must run.
enum class SystemSlot : std::size_t {
    Audio,          // 1: sound positions move on; 8: the mix is pushed out
    UiEvents,       // 1: pointer events to the interface
    Physics,        // 2: the physics step and contact events
    ServiceEvents,  // 4: the outside services' callbacks, on the main thread
    AdEvents,       // 4: the advertising networks' and consent callbacks, on the main thread
    Animation,      // 4: animators
    Tweens,         // 4: tween sequences
    RenderList,     // 5: what the renderer will draw
    Renderer,       // 6: draws
    Count
};

inline constexpr std::size_t kSystemSlots = static_cast<std::size_t>(SystemSlot::Count);

// An engine module that takes part in the frame (physics, interface events,
// animation, audio, rendering). Created on first use through Engine::System.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}                 // 1: after the input state is updated
    virtual void OnFixedStep(float /*dt*/) {} // 2: after the components' FixedUpdate
    virtual void OnAfterUpdate() {}           // 4: after Update and the routines
    virtual void OnLateFrame() {}             // 5: after LateUpdate
    virtual void OnRender() {}                // 6
    virtual void OnEndFrame() {}              // 8: after destroys and any scene switch
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

}  // namespace sky

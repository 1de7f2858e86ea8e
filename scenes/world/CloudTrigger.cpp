/*
 * Each update pauses or resumes a cloud bank by its distance from the camera, then moves the
 * bank's trigger sphere to the plane.
 */
#include "scenes/world/CloudTrigger.hpp"

#include "engine/core/Transform.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "services/RadarMap.hpp"

namespace sky {

void CloudTrigger::Update() {
    if (!clouds) return;
    if (const Camera* cam = Camera::main()) {
        const Vector3 d = cam->transform().position() - clouds->transform().position();
        // Squared lengths avoid a square root: 9000 becomes 81,000,000. Without a main camera the
        // bank keeps its present state.
        const bool far = d.sqrMagnitude() > pauseDistance * pauseDistance;
        // Only once the bank has formed: paused before its first step it would never fill.
        if (far && !clouds->isPaused() && clouds->particleCount() > 0) clouds->Pause();
        if (!far && clouds->isPaused()) clouds->Play();
    }
    Transform* plane = target ? target.get() : RadarMap::target();
    // With no plane the trigger keeps its last settings.
    if (!plane) return;
    clouds->trigger.enabled = true;
    clouds->trigger.shape = ParticleSystem::TriggerShape::Sphere;
    clouds->trigger.radius = radius;
    clouds->trigger.center = plane->position();
}

}  // namespace sky

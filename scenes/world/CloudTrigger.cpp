#include "scenes/world/CloudTrigger.hpp"

#include "engine/core/Transform.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "services/RadarMap.hpp"

namespace sky {

void CloudTrigger::Update() {
    Transform* plane = target ? target.get() : RadarMap::target();
    if (!clouds || !plane) return;
    clouds->trigger.enabled = true;
    clouds->trigger.shape = ParticleSystem::TriggerShape::Sphere;
    clouds->trigger.radius = radius;
    clouds->trigger.center = plane->position();
}

}  // namespace sky

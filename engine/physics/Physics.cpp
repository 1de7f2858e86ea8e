/*
 * Forwards static calls to the physics world of the current engine. The world is looked up anew on
 * each call and no state is kept here, so a change of current engine takes effect at once.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace sky {

namespace {
// System creates the world on first use, so even a query made before any collider exists has one
// to ask.
PhysicsWorld& World() { return Engine::Current().System<PhysicsWorld>(); }
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    return World().Raycast(origin, direction, maxDistance, &hit, hitTriggers);
}

// The null hit tells the world that the caller wants only the yes or no.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, bool hitTriggers) {
    return World().Raycast(origin, direction, maxDistance, nullptr, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, bool hitTriggers) {
    return World().OverlapSphere(center, radius, hitTriggers);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, bool hitTriggers) {
    return World().OverlapBox(center, halfExtents, rotation, hitTriggers);
}

Vector3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(Vector3 g) { World().SetGravity(g); }

}  // namespace sky

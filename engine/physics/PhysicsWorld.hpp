#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace sky {

class Collider;
class Rigidbody;
namespace detail {
struct WorldImpl;
}

// The engine's physics: owns the simulation, runs one step of exactly the
// fixed step length after the components' FixedUpdate, then delivers the
// step's contact events. Created on first use by Engine::System<PhysicsWorld>()
// (colliders and bodies do that when they are enabled).
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Physics;
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnFixedStep(float dt) override;

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, bool hitTriggers);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, bool hitTriggers);

    Vector3 gravity() const;
    void SetGravity(Vector3 g);

    // What takes part right now, for tests and the driver's dump.
    int bodyCount() const;
    int colliderCount() const;
    int contactPairCount() const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class WheelCollider;
    friend struct detail::WorldImpl;

    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace sky

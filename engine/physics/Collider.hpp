#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderRecord;
struct WorldImpl;
}  // namespace detail

// A shape that takes part in the physics step. On an entity with a rigid body
// (or below one) it moves with that body; with no body above it, it is static.
// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding;
// a trigger pair needs a rigid body on at least one side. Contact hooks reach
// every component of the collider's entity and of its rigid body's entity.
//
// The collider takes part while it is enabled and its entity is active;
// disabling or destroying it ends its contacts with exits at once (inside a
// contact hook: right after that hook). Shape fields and isTrigger may change
// at any time and count from the next step or query. Read once, when the
// collider joins the world: its entity's scale, and which rigid body it
// belongs to (after re-parenting, disable and enable it to move it to its new body).
class Collider : public Component {
public:
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh, HeightField, Wheel };

    bool isTrigger = false;

    Kind kind() const { return kind_; }

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string DebugInfo() const override;

protected:
    explicit Collider(Kind kind) : kind_(kind) {}

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;

    Kind kind_;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
};

}  // namespace sky

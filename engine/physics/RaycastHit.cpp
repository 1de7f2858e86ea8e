/*
 * Follows the hit collider to its body and transform, giving nullptr without a collider.
 */
#include "engine/physics/RaycastHit.hpp"

#include "engine/physics/Collider.hpp"

namespace sky {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace sky

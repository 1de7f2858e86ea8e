/*
 * Compares the other collider's tag, false when there is none.
 */
#include "engine/physics/Collision.hpp"

#include "engine/physics/Collider.hpp"

namespace sky {

bool Collision::CompareTag(std::string_view tag) const { return collider && collider->CompareTag(tag); }

}  // namespace sky

#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Vector3.hpp"

namespace sky {

class Collider;
class Entity;
class Rigidbody;

struct ContactPoint {
    Vector3 point{};
    Vector3 normal{};         // from the other collider towards this one
    float separation = 0;     // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A solid contact as one side sees it. Valid only during the hook call.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Entity* entity = nullptr;          // its entity
    Rigidbody* rigidbody = nullptr;    // its body, or nullptr when static
    Collider* thisCollider = nullptr;  // this side's collider
    // This side's velocity minus the other's at the first contact point, as they
    // met (before the step resolved the contact). Zero in exits.
    Vector3 relativeVelocity{};
    // The touching points this step; empty in exits.
    std::vector<ContactPoint> contacts;

    bool CompareTag(std::string_view tag) const;
};

}  // namespace sky

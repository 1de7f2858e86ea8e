/*
 * Adds to the entity's z Euler angle each physics step in proportion to the body's speed, once
 * isStarted is set.
 */
#include "game/aircraft/RotatePropeller.hpp"

#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace sky {

void RotatePropeller::Start() { StartCoroutine(StartAfter()); }

// The propeller stands still while the level's opening plays.
Routine RotatePropeller::StartAfter() {
    co_await Wait::Seconds(10);
    isStarted = true;
}

void RotatePropeller::FixedUpdate() {
    if (!isStarted || !rigidBody) return;
    Transform& tr = transform();
    Vector3 e = tr.eulerAngles();
    // Degrees per step: speed 2 with rotationSpeed 1 adds 90.
    e.z += rigidBody->velocity().magnitude() * 45.0f * rotationSpeed;
    tr.SetEulerAngles(e);
}

}  // namespace sky

/*
 * Moves the entity against its own up axis at 100 units per second.
 */
#include "game/aircraft/Sink.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace sky {

void Sink::FixedUpdate() {
    Transform& tr = transform();
    tr.SetPosition(tr.position() + tr.up() * (-100.0f * Time::deltaTime));
}

}  // namespace sky

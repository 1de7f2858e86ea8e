#include "game/aircraft/AirportLanding.hpp"

#include "engine/core/Entity.hpp"
#include "engine/physics/Collider.hpp"
#include "game/aircraft/AirplaneControl.hpp"

namespace sky {

void AirportLanding::OnTriggerEnter(Collider& other) {
    // Every collider of the plane asks again, which the flight model expects:
    // a fast plane is asked once per collider, a slow one changes nothing.
    if (AirplaneControl* plane = other.entity().GetComponentInParent<AirplaneControl>()) plane->Land();
}

}  // namespace sky

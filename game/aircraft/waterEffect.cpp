#include "game/aircraft/waterEffect.hpp"

#include "engine/core/Entity.hpp"
#include "engine/physics/Collider.hpp"

namespace sky {

void waterEffect::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Water") && waterSplash) waterSplash->SetActive(true);
}

// Leaving any water volume hides the spray, even while still inside another.
void waterEffect::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Water") && waterSplash) waterSplash->SetActive(false);
}

}  // namespace sky

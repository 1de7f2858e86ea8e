/*
 * Sets the particle emission rate from the body's speed each frame, after Start has zeroed it and
 * a ten-second wait has set playEffect.
 */
#include "game/aircraft/SpeedEffect.hpp"

#include "engine/math/Mathf.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace sky {

void SpeedEffect::Start() {
    if (speedEffect) {
        emission = &speedEffect->emission;
        emission->rateOverTime = 0;
    }
    StartCoroutine(StartAfter());
}

Routine SpeedEffect::StartAfter() {
    co_await Wait::Seconds(10);
    playEffect = true;
}

void SpeedEffect::Update() {
    if (!playEffect || !emission || !plane) return;
    // No lines at 50 or slower, the full 20 a second from 1000 up.
    const float s = Mathf::Clamp(plane->velocity().magnitude(), 50.0f, 1000.0f);
    // At speed 525 the fraction is 475 / 950 = 0.5, giving 10 a second.
    emission->rateOverTime = Mathf::Lerp(0.0f, 20.0f, (s - 50.0f) / (1000.0f - 50.0f));
}

}  // namespace sky

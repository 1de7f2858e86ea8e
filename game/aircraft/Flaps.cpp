/*
 * Builds one endless tween between two local rotations in Start, then pauses or resumes it each
 * frame by the body's speed.
 */
#include "game/aircraft/Flaps.hpp"

#include "engine/anim/Tween.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace sky {

void Flaps::Start() {
    loopSequence = Tween::Sequence();
    loopSequence->AppendLocalRotate(transform(), maxValue, 2)
        .AppendLocalRotate(transform(), minValue, 2)
        .SetLoops(-1, LoopType::Yoyo)
        .SetLink(*this);
}

void Flaps::Update() {
    if (!loopSequence || !rigBody) return;
    // Under 300 units per second the surface stops at whatever angle it has reached.
    if (rigBody->velocity().magnitude() < 300) loopSequence->Pause();
    else loopSequence->Play();
}

void Flaps::OnDestroy() {
    if (loopSequence) loopSequence->Kill();
}

}  // namespace sky

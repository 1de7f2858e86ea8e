#include "game/camera/CameraScript.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {

void CameraScript::Start() { targetTransform = camTransform1; }

void CameraScript::ChangeToTransform2() { targetTransform = camTransform2; }
void CameraScript::IncreaseLerpSpeed() { lerpSpeed = 3; }
void CameraScript::DecreaseLerpSpeed() { lerpSpeed = 1; }

void CameraScript::Update() {
    // Ease the glide speed itself, so a speed change never jerks the shot.
    if (std::fabs(lerpSpeed - currentLerpSpeed) > 0.1f)
        currentLerpSpeed = Mathf::Lerp(currentLerpSpeed, lerpSpeed, Time::deltaTime);
    else
        currentLerpSpeed = lerpSpeed;
    if (!targetTransform) return;
    // The shots were tuned with the physics step as the time unit; it stays,
    // even though this runs once per rendered frame.
    const float t = Mathf::Clamp01(Time::fixedDeltaTime * 6.0f * currentLerpSpeed);
    Transform& me = transform();
    me.SetPositionAndRotation(Vector3::Lerp(me.position(), targetTransform->position(), t),
                              Quaternion::Slerp(me.rotation(), targetTransform->rotation(), t));
}

}  // namespace sky

#include "game/camera/SmoothCameraFollow.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {

void SmoothCameraFollow::FixedUpdate() {
    if (isCamSwitched) return;
    Transform* t = target.get();
    if (!t) return;
    const Vector3 desired = t->position() + t->rotation() * offset;
    const Vector3 p = transform().position();
    // A share of the gap per physics step, so the trail is the same at any frame rate.
    transform().SetPosition(p + (desired - p) * Mathf::Clamp01(smoothSpeed));
    transform().LookAt(t->position(), Vector3::up());
}

void SmoothCameraFollow::SwitchCamera(Transform* tra) { StartCoroutine(SwitchCameraRoutine(Handle<Transform>(tra))); }

Routine SmoothCameraFollow::SwitchCameraRoutine(Handle<Transform> tra) {
    // Let the player see the plane go in before the screen fades.
    co_await Wait::Seconds(1);
    if (fadeImage) fadeImage->SetActive(true);
    co_await Wait::Realtime(0.5);
    // The collapse plays fast-forward: the clock runs five times quicker while
    // the fixed viewpoint watches, and the outcome flow sets it back.
    Time::timeScale = 5;
    isCamSwitched = true;
    if (Transform* view = tra.get()) transform().SetPositionAndRotation(view->position(), view->rotation());
    co_await Wait::Realtime(5);
    if (viewpointDone) viewpointDone();
}

}  // namespace sky

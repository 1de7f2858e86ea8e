#include "game/presentation/PlaneShadow.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/MaterialPropertyBlock.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "services/RadarMap.hpp"

namespace sky {
namespace {

bool IsPartOf(const Transform* t, const Transform& root) {
    for (; t; t = t->parent())
        if (t == &root) return true;
    return false;
}

}  // namespace

void PlaneShadow::Awake() {
    if (!look) look = GetComponent<MeshRenderer>();
}

float PlaneShadow::OpacityAt(float height) const {
    if (maxHeight <= 0) return 0;
    const float t = Mathf::Clamp01(height / maxHeight);
    return opacity * (1 - t) * (1 - t);  // fades fast at first, so only low flight shows it strongly
}

void PlaneShadow::LateUpdate() {
    Transform* plane = target ? target.get() : RadarMap::target();
    if (!plane || !look) {
        if (look && look->enabled()) look->SetEnabled(false);
        return;
    }
    const Vector3 from = plane->position();
    if (from.y - std::max(seaLevel, highestGround) > maxHeight) {
        // Too high for a shadow on anything: the usual case in cruise.
        if (look->enabled()) look->SetEnabled(false);
        return;
    }
    if (++rayAge_ >= kFramesPerRay) {
        rayAge_ = 0;
        groundY_ = seaLevel;
        normal_ = Vector3::up();
        // The plane's own colliders are in the way of a ray from its middle:
        // go on from just past each of them.
        Vector3 origin = from;
        RaycastHit hit;
        for (int i = 0; i < 4 && Physics::Raycast(origin, Vector3::down(), maxHeight + 50, hit); ++i) {
            if (hit.collider && IsPartOf(&hit.collider->transform(), *plane)) {
                origin = hit.point + Vector3::down() * 0.05f;
                continue;
            }
            if (hit.point.y > seaLevel) groundY_ = hit.point.y, normal_ = hit.normal;
            break;
        }
    }
    const Vector3 ground{from.x, std::min(groundY_, from.y), from.z};
    const Vector3 normal = normal_;
    const float alpha = OpacityAt(from.y - ground.y);
    look->SetEnabled(alpha > 0.01f);
    if (alpha <= 0.01f) return;

    // Heading from the plane, tilt from the surface.
    Vector3 forward = plane->forward();
    forward.y = 0;
    if (forward.sqrMagnitude() < 1e-6f) forward = Vector3::forward();
    const Quaternion tilt = Quaternion::FromToRotation(Vector3::up(), normal);
    transform().SetPositionAndRotation(ground + normal * lift,
                                       tilt * Quaternion::LookRotation(forward.normalized(), Vector3::up()));
    MaterialPropertyBlock block;
    look->GetPropertyBlock(block);
    block.SetColor("_Color", Color{0, 0, 0, alpha});
    look->SetPropertyBlock(block);
}

}  // namespace sky

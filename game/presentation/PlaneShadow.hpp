#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class MeshRenderer;
class Transform;

// The plane's shadow: a flat dark silhouette laid on the ground or the sea
// straight below it, turned with the plane's heading and fading with height,
// so a player judges the last metres of a landing by it. Drawn only; it has
// no collider and changes nothing of the flight.
class PlaneShadow final : public Component {
public:
    Handle<Transform> target;      // the plane; the minimap's player when unset
    float seaLevel = 12;           // the sea is a trigger volume, so rays pass it: its surface is known instead
    float maxHeight = 400;         // no shadow from higher up
    float opacity = 0.35f;         // at the ground
    float lift = 0.35f;            // above the surface, clear of its triangles
    float highestGround = 1e9f;    // nothing stands higher: above it plus maxHeight, no rays are cast
    MeshRenderer* look = nullptr;  // the own entity's when unset

    void Awake() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "PlaneShadow"; }

    // How dark the shadow is `height` above what it falls on.
    float OpacityAt(float height) const;

private:
    // The ground under the plane, found by a ray every few frames: each ray
    // makes the physics world catch up with every moved transform first, and
    // the surface a few metres on is the same surface.
    static constexpr int kFramesPerRay = 3;
    int rayAge_ = kFramesPerRay;
    float groundY_ = 0;
    Vector3 normal_{0, 1, 0};
};

}  // namespace sky

#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/gfx/Bounds.hpp"
#include "engine/gfx/Matrix4x4.hpp"
#include "engine/gfx/Ray.hpp"
#include "engine/gfx/detail/RegistrySlot.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// A perspective view from its entity, looking along the entity's +z with
// its +y up (the game's left-handed frame). Screen points are pixels from
// the bottom-left corner of the screen, with z the distance in front of the
// camera in world units; viewport points are the same in 0..1 of the
// camera's own rectangle. The entity's scale plays no part.
class Camera final : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
    // A part of the screen in 0..1, from the bottom-left.
    struct Rect {
        float x = 0, y = 0, width = 1, height = 1;
    };
    // Six planes (left, right, bottom, top, near, far) facing inward.
    struct Frustum {
        struct Plane {
            Vector3 normal;
            float distance = 0;  // normal·p + distance ≥ 0 inside
        };
        std::array<Plane, 6> planes;
        bool Intersects(const Bounds& b) const;
        bool Contains(Vector3 p) const;
    };

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Rect rect;
    float depth = 0;       // cameras draw from low depth to high
    int cullingMask = -1;  // bit n set: entities on layer n are drawn

    ~Camera() override;

    // The enabled camera on an active entity tagged "MainCamera", else the
    // first one enabled, else null.
    static Camera* main();
    // Every enabled camera, in drawing order.
    static std::vector<Camera*> allCameras();

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height of the pixel rectangle

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the given point (z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }
    Ray ViewportPointToRay(Vector3 viewport) const;

    Frustum CalculateFrustum() const;
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }

    void OnEnable() override;
    void OnDisable() override;
    std::string DebugInfo() const override;

private:
    friend class RenderRegistry;
    detail::RegistrySlot slot_;
};

}  // namespace sky

/*
 * Maps points between world, viewport and screen, and builds the matrices and culling planes for a
 * perspective camera. The camera enters the RenderRegistry when enabled and leaves it when
 * disabled or destroyed, and main and allCameras read that list. Screen conversions go through
 * pixelRect and then the viewport versions, so both share the same field of view and aspect.
 * Nothing is cached: each call reads the transform, the public fields and the Screen size afresh.
 */
#include "engine/gfx/Camera.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/device/Device.hpp"
#include "engine/gfx/RenderRegistry.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {
namespace {

// Depths this close to the camera plane would divide by nothing.
constexpr float kMinDepth = 1e-6f;

// Keeps the sign, so a point just behind the camera stays behind; exactly 0 becomes +1e-6.
float SafeDepth(float z) { return std::fabs(z) < kMinDepth ? (z < 0 ? -kMinDepth : kMinDepth) : z; }

}  // namespace

// The registry lists raw pointers, so a camera destroyed while still registered has to take itself
// out.
Camera::~Camera() {
    if (slot_.registry) slot_.registry->Remove(*this);
}

void Camera::OnEnable() { RenderRegistry::Get().Add(*this); }

void Camera::OnDisable() {
    if (slot_.registry) slot_.registry->Remove(*this);
}

Camera* Camera::main() {
    RenderRegistry* r = RenderRegistry::Find();
    if (!r || r->cameras().empty()) return nullptr;
    for (Camera* c : r->cameras())
        if (c->CompareTag("MainCamera")) return c;
    // No camera has the tag, so the front of the registry's own list is used, whatever its depth.
    return r->cameras().front();
}

std::vector<Camera*> Camera::allCameras() {
    RenderRegistry* r = RenderRegistry::Find();
    if (!r) return {};
    // Sorts a copy, because main relies on the registry's own order. The stable sort keeps that
    // order for cameras of equal depth.
    std::vector<Camera*> out = r->cameras();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera::Rect Camera::pixelRect() const {
    auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Both edges are clamped, not the width, so a rectangle hanging off the screen is cut. With x
    // -0.25 and width 0.5 on a 1920-pixel screen, the edges become 0 and 0.25, which is 480 pixels
    // from the left.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    Rect p = pixelRect();
    // An empty rectangle gives 1, which keeps the divisions by the aspect finite.
    return p.width > 0 && p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The scale is fixed at one so that the entity's own scale cannot stretch the view.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float z = SafeDepth(local.z);
    // At depth z the view reaches z * tanHalf above and below the axis. With a 60 degree field of
    // view and depth 10 that is about 5.77, so a local y of 5.77 maps to 1 and 0 maps to 0.5. The
    // returned z is the true depth, not the nudged one, so callers can tell by its sign that a
    // point is behind the camera.
    return {(local.x / (z * tanHalf * aspect()) + 1.0f) * 0.5f, (local.y / (z * tanHalf) + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

// Undoes WorldToViewportPoint, taking z as the depth to place the point at. With z 0 every
// viewport point falls on the camera's own position.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 local{(2.0f * v.x - 1.0f) * tanHalf * aspect() * v.z, (2.0f * v.y - 1.0f) * tanHalf * v.z, v.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Rect p = pixelRect();
    // An empty rectangle has nothing to divide by, so the centre of the view is used.
    float vx = p.width > 0 ? (s.x - p.x) / p.width : 0.5f;
    float vy = p.height > 0 ? (s.y - p.y) / p.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, s.z});
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The local direction has a z of exactly 1, so multiplying it by nearClipPlane lands the
    // origin on the near plane.
    Vector3 local{(2.0f * v.x - 1.0f) * tanHalf * aspect(), (2.0f * v.y - 1.0f) * tanHalf, 1.0f};
    Quaternion rot = transform().rotation();
    return Ray(transform().position() + rot * (local * nearClipPlane), rot * local);
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    Rect p = pixelRect();
    float vx = p.width > 0 ? (s.x - p.x) / p.width : 0.5f;
    float vy = p.height > 0 ? (s.y - p.y) / p.height : 0.5f;
    return ViewportPointToRay({vx, vy, 0});
}

Camera::Frustum Camera::CalculateFrustum() const {
    // Each plane is a sum or difference of the clip matrix's rows: a point is
    // inside when −w ≤ x, y, z ≤ w after projection.
    Matrix4x4 m = projectionMatrix() * worldToCameraMatrix();
    auto row = [&](int r) { return std::array<float, 4>{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    auto w = row(3);
    Frustum f;
    // Even planes add an axis row to w and odd ones subtract it: 0 and 1 use x, 2 and 3 use y, 4
    // and 5 use z. This gives the order the Frustum declares.
    for (int i = 0; i < 6; ++i) {
        auto axis = row(i / 2);
        float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        float a = w[0] + sign * axis[0], b = w[1] + sign * axis[1], c = w[2] + sign * axis[2], d = w[3] + sign * axis[3];
        // Dividing all four terms by the normal's length makes `distance` a world-unit distance
        // without moving the plane.
        float len = std::sqrt(a * a + b * b + c * c);
        if (len > 0) {
            a /= len;
            b /= len;
            c /= len;
            d /= len;
        }
        f.planes[static_cast<std::size_t>(i)] = {{a, b, c}, d};
    }
    return f;
}

bool Camera::Frustum::Intersects(const Bounds& b) const {
    for (const Plane& p : planes) {
        // `reach` is the box's half-size along the plane normal. A centre 2 units outside with a
        // reach of 3 still pokes in, so the box is kept. Only a box wholly outside a single plane
        // is rejected, so one near a corner of the frustum may pass without touching it.
        float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                      std::fabs(p.normal.z) * b.extents.z;
        if (Vector3::Dot(p.normal, b.center) + p.distance + reach < 0) return false;
    }
    return true;
}

bool Camera::Frustum::Contains(Vector3 point) const {
    for (const Plane& p : planes)
        if (Vector3::Dot(p.normal, point) + p.distance < 0) return false;
    return true;
}

std::string Camera::DebugInfo() const {
    return fmt::format("fov {}, near {}, far {}, depth {}", fieldOfView, nearClipPlane, farClipPlane, depth);
}

}  // namespace sky

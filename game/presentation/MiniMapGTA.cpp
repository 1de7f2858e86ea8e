/*
 * Converts world positions to map points and moves interface rectangles to match. Each LateUpdate
 * first places the player's arrow, turns the map with the camera and slides it under the view,
 * then places the targets against the map as it now lies. Positions pass from map to screen to
 * view-area coordinates, so the map's turn and shift are already in them.
 */
#include "game/presentation/MiniMapGTA.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RectTransformUtility.hpp"

namespace sky {
namespace {

constexpr float kRadToDeg = 57.2957795f;

// Yaw about the vertical axis, degrees, positive turning right.
float Yaw(const Transform& t) {
    Vector3 f = t.forward();
    // With no horizontal part atan2 has no direction to measure, so the Euler angle stands in.
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return t.eulerAngles().y;  // nose straight up or down
    // x comes first so that +z is 0 and +x is 90 degrees, as a compass heading runs.
    return std::atan2(f.x, f.z) * kRadToDeg;
}

RectTransform* RectOf(Image* image) { return image ? image->GetComponent<RectTransform>() : nullptr; }

void Turn(Component* c, float degrees) {
    if (c) c->transform().SetLocalRotation(Quaternion::Euler(0, 0, degrees));
}

}  // namespace

void MiniMapGTA::Awake() {
    if (!miniMapRect) miniMapRect = GetComponent<RectTransform>();
}

void MiniMapGTA::Start() {
    if (viewArea) {
        // Clipping moves to maskRect, which takes over the view area's size and place below.
        if (auto* m = viewArea->GetComponent<Mask>()) m->SetEnabled(false);
    }
    if (maskRect) {
        auto* m = maskRect->GetComponent<Mask>();
        if (!m) m = maskRect->entity().AddComponent<Mask>();
        m->SetEnabled(true);
        if (viewArea) {
            maskRect->sizeDelta = viewArea->sizeDelta;
            maskRect->anchoredPosition = viewArea->anchoredPosition;
        }
    }
    iX = invertX_Axis ? -1 : 1;
    iY = invertY_Axis ? -1 : 1;
}

Vector2 MiniMapGTA::MapPoint(float x, float z) const {
    const Rect r = miniMapRect ? miniMapRect->rect() : Rect{};
    // A zero scale gives the pivot instead of a division by zero. For example, x = 250 on a scale
    // of 1000 and a map 400 wide lands at 100.
    const float sx = terrainScale.x != 0 ? x / terrainScale.x : 0;
    const float sz = terrainScale.y != 0 ? z / terrainScale.y : 0;
    return {sx * r.width, sz * r.height};
}

Vector2 MiniMapGTA::ClampToView(Vector2 local) const {
    const Rect v = viewArea ? viewArea->rect() : Rect{};
    if (cirularView) {
        const float radius = v.width * 0.5f;
        const float length = std::sqrt(local.x * local.x + local.y * local.y);
        // Shortens the vector but keeps its direction: with radius 100, (300, 400) has length 500
        // and becomes (60, 80).
        if (length > radius && length > 0) return {local.x * radius / length, local.y * radius / length};
        return local;
    }
    if (v.width <= 0 || v.height <= 0) return {};
    // Clamped as a fraction of the size: x = 150 in a view 200 wide is 0.75, cut to 0.5, giving
    // 100.
    return {std::clamp(local.x / v.width, -0.5f, 0.5f) * v.width, std::clamp(local.y / v.height, -0.5f, 0.5f) * v.height};
}

void MiniMapGTA::LateUpdate() {
    if (player) PlacePlayer();
    for (targetObjects& t : targets) {
        if (t.transform) {
            PlaceTarget(t);
        } else if (t.icon && t.icon->entity().activeSelf()) {
            t.icon->entity().SetActive(false);
        }
    }
}

void MiniMapGTA::PlacePlayer() {
    RectTransform* icon = RectOf(playerIcon);
    if (!icon || !miniMapRect || !viewArea) return;
    const Vector3 p = player->position();
    icon->anchoredPosition = MapPoint(p.x, p.z);
    // Yaw grows to the right while a positive z rotation turns left, hence the minus.
    Turn(icon, -Yaw(*player));
    if (Camera* cam = Camera::main()) Turn(miniMapRect, Yaw(cam->transform()));

    // Measured only after the arrow is placed and the map turned, since both move the arrow on
    // screen.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewArea, icon->ScreenPosition(), local)) return;
    const Rect v = viewArea->rect();
    const Vector2 view = viewArea->anchoredPosition, map = miniMapRect->anchoredPosition;
    // Shifts the map by the arrow's offset from the view's centre. With view.x = 100, width 200,
    // iX = 1, local.x = 30 and map.x = 10, the new x is 100 - 30 + 10 - 100 = -20, which is 30 to
    // the left.
    miniMapRect->anchoredPosition = {view.x - local.x + map.x - 0.5f * v.width * static_cast<float>(iX),
                                     view.y - local.y + map.y - 0.5f * v.height * static_cast<float>(iY)};
}

void MiniMapGTA::PlaceTarget(targetObjects& t) {
    RectTransform* dummy = RectOf(dummyIcon);
    RectTransform* icon = RectOf(t.icon);
    if (!dummy || !icon || !viewArea) return;
    const Vector3 p = t.transform->position();
    // The one dummy serves every target as a probe, so its position and rotation must be used
    // before the next target moves it.
    dummy->anchoredPosition = MapPoint(p.x, p.z);
    Turn(dummy, -Yaw(*t.transform));
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewArea, dummy->ScreenPosition(), local)) return;
    icon->anchoredPosition = ClampToView(local);
    // World rotation is copied because the two icons may hang under parents turned differently.
    icon->transform().SetRotation(dummy->transform().rotation());
}

}  // namespace sky

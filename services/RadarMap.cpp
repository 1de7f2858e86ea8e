/*
 * Draws a round, heading-up radar with a dot for the target and one for the objective. Awake
 * builds the face, rim and dots under the component's own entity, and LateUpdate then shows, hides
 * and places them. The target and objective are class-wide handles read afresh on every update, so
 * they can be set before a radar exists. RadarPoint holds the geometry and depends on its
 * arguments alone.
 */
#include "services/RadarMap.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "scenes/kit/Kit.hpp"

namespace sky {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Entity* Dot(Entity& parent, const char* name, float size, Color color) {
    return Kit::Box(parent, {name, Spot::Centre({}, {size, size}), {SpriteShape::Circle, color, 12, false}});
}

// Heading about the vertical axis, degrees, positive to the right of +z.
float HeadingOf(const Transform& t) {
    Vector3 f = t.forward();
    // With almost no horizontal part, the angle would come from rounding noise and make the radar
    // spin, so north is used.
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0;  // pointing straight up or down
    // Passing x before z puts 0 at +z and 90 at +x.
    return std::atan2(f.x, f.z) / kDegToRad;
}

}  // namespace

void RadarMap::SetTarget(Transform* target) { target_ = target; }
Transform* RadarMap::target() { return target_.get(); }
void RadarMap::SetObjective(Transform* tracked) { objective_ = tracked; }
Transform* RadarMap::objective() { return objective_.get(); }
void RadarMap::RemoveTargetMarker() { objective_ = {}; }

Vector2 RadarMap::RadarPoint(float dx, float dz, float headingDegrees, float range, float radius) {
    // Heading up: the target's forward is up on the radar, its right is right.
    const float h = headingDegrees * kDegToRad;
    const float c = std::cos(h), s = std::sin(h);
    // Turns the world offset into the target's own right and forward axes. At heading 90, an
    // offset of (100, 0) becomes (0, 100): straight ahead, so straight up.
    Vector2 p{dx * c - dz * s, dx * s + dz * c};
    // A range of zero or less puts the dot in the centre and avoids the division. With range 800
    // and radius 80, 400 units ahead lands at 40.
    const float scale = range > 0 ? radius / range : 0;
    p = Vector2{p.x * scale, p.y * scale};
    const float len = std::sqrt(p.x * p.x + p.y * p.y);
    // Far objectives wait on the rim, in their direction.
    if (len > radius && len > 0) p = Vector2{p.x * radius / len, p.y * radius / len};
    return p;
}

void RadarMap::Awake() {
    rect_ = GetComponent<RectTransform>();
    if (!rect_) rect_ = entity().AddComponent<RectTransform>();
    face_ = GetComponent<Image>();
    if (!face_) {
        face_ = entity().AddComponent<Image>();
        // Only a newly added image takes faceColor; one already on the entity keeps its own
        // colour.
        face_->color = faceColor;
    }
    face_->shape = SpriteShape::Circle;
    // The face is display only, so it must not catch taps meant for what lies behind it.
    face_->raycastTarget = false;

    Entity* rim = Kit::Box(entity(), {"Rim", Spot::Fill(), {SpriteShape::Ring, rimColor, 12, false}});
    rim->GetComponent<Image>()->ringWidth = 0.04f;

    playerDot_ = Dot(entity(), "Player", dotSize, playerColor);
    objectiveDot_ = Dot(entity(), "Objective", dotSize, objectiveColor);
    // Hidden until LateUpdate finds both a target and an objective.
    objectiveDot_->SetActive(false);
}

void RadarMap::LateUpdate() {
    Transform* centre = target_.get();
    Transform* goal = objective_.get();
    if (playerDot_->activeSelf() != (centre != nullptr)) playerDot_->SetActive(centre != nullptr);
    const bool show = centre && goal;
    if (objectiveDot_->activeSelf() != show) objectiveDot_->SetActive(show);
    // The dot keeps its last position while hidden, so objectiveDotPosition alone does not tell
    // whether there is an objective.
    if (!show) return;

    Rect r = rect_->rect();
    // Half a dot is taken off so that a dot on the rim stays inside the face: a 200 by 200 rect
    // with a 14-unit dot gives 93. The clamp covers a rect smaller than the dot.
    const float radius = std::max(0.0f, std::min(r.width, r.height) * 0.5f - dotSize * 0.5f);
    Vector3 d = goal->position() - centre->position();
    // Height is left out; an objective directly above the target sits in the centre.
    objectiveDot_->GetComponent<RectTransform>()->anchoredPosition =
        RadarPoint(d.x, d.z, HeadingOf(*centre), range, radius);
}

Vector2 RadarMap::objectiveDotPosition() const {
    return objectiveDot_ ? objectiveDot_->GetComponent<RectTransform>()->anchoredPosition : Vector2{};
}

// Checks the whole hierarchy, so it is false when a parent of the dot is hidden, and also before
// Awake has built the dot.
bool RadarMap::objectiveDotVisible() const { return objectiveDot_ && objectiveDot_->activeInHierarchy(); }

std::string RadarMap::DebugInfo() const {
    if (!objectiveDotVisible()) return "no objective";
    Vector2 p = objectiveDotPosition();
    return fmt::format("objective at ({:.0f}, {:.0f})", p.x, p.y);
}

}  // namespace sky

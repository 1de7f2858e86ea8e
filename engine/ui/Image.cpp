/*
 * Decides which part of an image shows when it is partly filled. IsFilledAt tests one point, while
 * FilledUvRect gives the filled area as a rectangle; both use normalised coordinates with y up and
 * treat other image types as full.
 */
#include "engine/ui/Image.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/math/Mathf.hpp"

namespace sky {

// NaN counts as empty, keeping the stored amount within 0 to 1.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

void Image::SetIcon(std::string name) {
    shape = SpriteShape::Icon;
    icon = std::move(name);
}

bool Image::IsFilledAt(Vector2 uv) const {
    if (type != ImageType::Filled) return true;
    float f = fillAmount_;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == static_cast<int>(OriginHorizontal::Right) ? uv.x >= 1 - f : uv.x <= f;
        case FillMethod::Vertical:
            return fillOrigin == static_cast<int>(OriginVertical::Top) ? uv.y >= 1 - f : uv.y <= f;
        case FillMethod::Radial360: {
            // Without this, an empty fill would still include points exactly on the start
            // direction, where the swept angle is 0.
            if (f <= 0) return false;
            if (f >= 1) return true;
            // Start direction per origin, counter-clockwise from +x in degrees (y up).
            static constexpr float kStart[4] = {-90, 0, 90, 180};
            // The mask keeps the index within the table: origin 5 reads entry 1.
            float start = kStart[static_cast<unsigned>(fillOrigin) & 3u];
            float angle = std::atan2(uv.y - 0.5f, uv.x - 0.5f) * Mathf::Rad2Deg;
            float swept = fillClockwise ? start - angle : angle - start;
            // Wraps into one turn: clockwise from -90, a point at 180 gives -270, then 90, which
            // is filled at amount 0.5.
            swept = Mathf::Repeat(swept, 360.0f);
            return swept <= f * 360.0f;
        }
    }
    return true;
}

Rect Image::FilledUvRect() const {
    if (type != ImageType::Filled) return Rect(0, 0, 1, 1);
    float f = fillAmount_;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == static_cast<int>(OriginHorizontal::Right) ? Rect(1 - f, 0, f, 1) : Rect(0, 0, f, 1);
        case FillMethod::Vertical:
            return fillOrigin == static_cast<int>(OriginVertical::Top) ? Rect(0, 1 - f, 1, f) : Rect(0, 0, 1, f);
        // A pie slice is no rectangle, so the full one is returned.
        case FillMethod::Radial360:
            break;
    }
    return Rect(0, 0, 1, 1);
}

std::string Image::TypeName() const { return "Image"; }

std::string Image::DebugInfo() const {
    if (type == ImageType::Filled) return fmt::format("fill={:.3f}", fillAmount_);
    return {};
}

}  // namespace sky

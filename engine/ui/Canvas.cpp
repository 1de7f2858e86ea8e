/*
 * Converts between window pixels and canvas units, and keeps enabled canvases registered with the
 * EventSystem, which supplies the draw order. The scale is worked out from the current window on
 * each call, so a resize needs no notification.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/EventSystem.hpp"

namespace sky {

Vector2 Canvas::ScreenSize() {
    // At least 1 pixel a side, so the logarithms in scaleFactor stay finite for a window of zero
    // size.
    return {static_cast<float>(std::max(Screen::width(), 1)), static_cast<float>(std::max(Screen::height(), 1))};
}

float Canvas::scaleFactor() const {
    // The negated comparisons also catch NaN. The warning is given once per run, for whichever
    // canvas comes first.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("Canvas on '{}': referenceResolution must be positive, got ({}, {}); using scale 1",
                         entity().name, referenceResolution.x, referenceResolution.y);
        }
        return 1;
    }
    Vector2 screen = ScreenSize();
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space: a screen twice as wide and half as high keeps scale 1 at 0.5.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    // A 3840x1080 window over 1920x1080 at 0.5 has logs 1 and 0, so the scale is 2^0.5, about
    // 1.414.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::size() const {
    Vector2 screen = ScreenSize();
    float s = scaleFactor();
    return {screen.x / s, screen.y / s};
}

std::vector<Canvas*> Canvas::AllInDrawOrder() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return {};
    EventSystem* es = engine->FindSystem<EventSystem>();
    return es ? es->CanvasesInDrawOrder() : std::vector<Canvas*>{};
}

void Canvas::OnEnable() { EventSystem::Current().Register(*this); }

// Unlike OnEnable, this tolerates a missing engine or event system.
void Canvas::OnDisable() {
    if (Engine* engine = Engine::TryCurrent())
        if (EventSystem* es = engine->FindSystem<EventSystem>()) es->Unregister(*this);
}

std::string Canvas::TypeName() const { return "Canvas"; }

std::string Canvas::DebugInfo() const { return fmt::format("sortOrder={} scale={:.3f}", sortOrder, scaleFactor()); }

}  // namespace sky

/*
 * Pushes one colour, height band and falloff into the fog objects that opt in. They register
 * themselves when enabled, and Update rewrites them through their own ApplyToRenderer only after a
 * setting changes or a newcomer arrives.
 */
#include "game/presentation/GlobalFogController.hpp"

#include <algorithm>

#include "engine/gfx/RenderSettings.hpp"
#include "game/presentation/ObjectFogController.hpp"

namespace sky {

void GlobalFogController::Awake() { instance = this; }

void GlobalFogController::OnDestroy() {
    // A newer controller may have taken over instance; destroying the older one must not clear it.
    if (instance == this) instance = nullptr;
}

void GlobalFogController::Register(ObjectFogController& fog) {
    for (const auto& h : registered_)
        if (h.get() == &fog) return;
    registered_.emplace_back(&fog);
    dirty_ = true;
}

void GlobalFogController::Unregister(ObjectFogController& fog) {
    // Handles whose object is already gone are swept out along the way.
    std::erase_if(registered_, [&](const Handle<ObjectFogController>& h) { return !h || h.get() == &fog; });
}

int GlobalFogController::registeredCount() const {
    return static_cast<int>(std::count_if(registered_.begin(), registered_.end(), [](const auto& h) { return bool(h); }));
}

void GlobalFogController::Update() {
    const Color color = useSceneFogColor ? RenderSettings::fogColor : fogColor;
    const Given now{color, fogMinimalHeight, fogMaximalHeight, fogFalloff};
    // dirty_ starts true, so the first Update writes even if the settings equal a default Given.
    if (!dirty_ && now == given_) return;
    given_ = now;
    dirty_ = false;
    for (const auto& h : registered_) {
        ObjectFogController* fog = h.get();
        if (!fog || !fog->overridedFromGlobalController) continue;
        fog->fogColor = color;
        fog->fogMinimalHeight = fogMinimalHeight;
        fog->fogMaximalHeight = fogMaximalHeight;
        fog->fogFalloff = fogFalloff;
        fog->ApplyToRenderer();
    }
}

}  // namespace sky

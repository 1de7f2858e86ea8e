/*
 * Enters a light in the shared RenderRegistry while it is enabled and takes it out on disable or
 * destruction, whichever finds the slot still naming a registry.
 */
#include "engine/gfx/Light.hpp"

#include <fmt/format.h>

#include "engine/core/Transform.hpp"
#include "engine/gfx/RenderRegistry.hpp"

namespace sky {

Light::~Light() {
    if (slot_.registry) slot_.registry->Remove(*this);
}

void Light::OnEnable() { RenderRegistry::Get().Add(*this); }

void Light::OnDisable() {
    if (slot_.registry) slot_.registry->Remove(*this);
}

Vector3 Light::direction() const { return transform().forward(); }

std::string Light::DebugInfo() const {
    // Any type other than Directional prints as "point".
    return fmt::format("{} intensity {}", type == Type::Directional ? "directional" : "point", intensity);
}

}  // namespace sky

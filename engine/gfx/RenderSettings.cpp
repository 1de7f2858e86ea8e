/*
 * Builds sky materials, evaluates their gradient and computes the fog factor. CreateSkyMaterial
 * writes the three colour properties that SkyColor later reads back. FogFactor depends on nothing
 * but its arguments and the class-wide fog settings, which Reset returns to their defaults through
 * classState.
 */
#include "engine/gfx/RenderSettings.hpp"

#include <cmath>
#include <utility>

#include "engine/math/Mathf.hpp"

namespace sky {

std::shared_ptr<Material> RenderSettings::CreateSkyMaterial(std::string name, Color top, Color horizon, Color bottom) {
    auto m = std::make_shared<Material>(std::move(name), horizon);
    m->SetColor(skyTopColorName, top);
    m->SetColor(skyHorizonColorName, horizon);
    m->SetColor(skyBottomColorName, bottom);
    return m;
}

Color RenderSettings::SkyColor(const Material& sky, Vector3 direction) {
    // The blend is linear in the height of the unit direction, not in the angle: 30 degrees up
    // gives y = 0.5, halfway from horizon to top.
    float y = direction.normalized().y;
    Color horizon = sky.GetColor(skyHorizonColorName);
    return y >= 0 ? Color::Lerp(horizon, sky.GetColor(skyTopColorName), y)
                  : Color::Lerp(horizon, sky.GetColor(skyBottomColorName), -y);
}

float RenderSettings::FogFactor(float distance, float height) {
    float f = 0;
    if (fog) {
        switch (fogMode) {
            case FogMode::Linear:
                // An end at or before the start would divide by zero or run backwards, so fog then
                // becomes a hard step at the end distance.
                f = fogEndDistance > fogStartDistance
                        ? Mathf::Clamp01((distance - fogStartDistance) / (fogEndDistance - fogStartDistance))
                        : (distance >= fogEndDistance ? 1.0f : 0.0f);
                break;
            case FogMode::Exponential:
                f = 1.0f - std::exp(-fogDensity * distance);
                break;
            case FogMode::ExponentialSquared: {
                float d = fogDensity * distance;
                f = 1.0f - std::exp(-d * d);
                break;
            }
        }
    }
    // With distance fog 0.5 and height 25 between base 0 and top 50 at density 1, h is 0.5 and the
    // result 1 - 0.5 * 0.5 = 0.75.
    if (heightFog) {
        float h = heightFogTop > heightFogBase ? Mathf::Clamp01((heightFogTop - height) / (heightFogTop - heightFogBase))
                                               : (height <= heightFogBase ? 1.0f : 0.0f);
        // Two layers of haze let through the product of what each lets through.
        f = 1.0f - (1.0f - f) * (1.0f - h * Mathf::Clamp01(heightFogDensity));
    }
    return Mathf::Clamp01(f);
}

void RenderSettings::Reset() { classState.Reset(); }

}  // namespace sky

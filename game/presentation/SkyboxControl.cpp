/*
 * Swaps the global skybox between two materials.
 */
#include "game/presentation/SkyboxControl.hpp"

#include "engine/gfx/Light.hpp"
#include "engine/gfx/RenderSettings.hpp"

namespace sky {

void SkyboxControl::ChangeSkyBoxToDay() { RenderSettings::skybox = daySkyboxMaterial; }

void SkyboxControl::ChangeSkyboxToNight() {
    RenderSettings::skybox = nightSkyboxMaterial;
    // Set outright, not scaled, so repeated calls stay at 0.5.
    if (auto* light = GetComponent<Light>()) light->intensity = 0.5f;
}

}  // namespace sky

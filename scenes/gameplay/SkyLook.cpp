#include "scenes/gameplay/SkyLook.hpp"

#include "engine/core/Entity.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/RenderSettings.hpp"

namespace sky {
namespace {

struct Look {
    const char* name;
    Color top, horizon, bottom, ambient, sunColor;
    float sunIntensity;
    Vector3 sunAngles;
    float fogStart, fogEnd;
};

Look For(LevelPlan::Sky sky) {
    switch (sky) {
        case LevelPlan::Sky::Day:
            return {"DaySky", Color::Hex(0x3f7fcf), Color::Hex(0xcfe3f2), Color::Hex(0x9db8c9),
                    Color{0.5f, 0.55f, 0.62f, 1}, Color::Hex(0xfff4e0), 1.1f, {48, -35, 0}, 5000, 26000};
        case LevelPlan::Sky::Dusk:
            return {"DuskSky", Color::Hex(0x2a3a78), Color::Hex(0xf0a060), Color::Hex(0x6a5a70),
                    Color{0.45f, 0.38f, 0.42f, 1}, Color::Hex(0xffb070), 0.9f, {12, 250, 0}, 4000, 22000};
        case LevelPlan::Sky::Night:
            // Dim, but the islands and the checkpoints still read against the sea.
            return {"NightSky", Color::Hex(0x050a1c), Color::Hex(0x1c2a4a), Color::Hex(0x0a1020),
                    Color{0.22f, 0.26f, 0.38f, 1}, Color::Hex(0xaabbee), 0.5f, {40, 120, 0}, 3000, 18000};
        case LevelPlan::Sky::Fog:
            return {"FogSky", Color::Hex(0x9aa6b0), Color::Hex(0xc4ccd2), Color::Hex(0xb0b8be),
                    Color{0.55f, 0.57f, 0.6f, 1}, Color::Hex(0xe8ecf0), 0.7f, {60, -20, 0}, 200, 3200};
    }
    return For(LevelPlan::Sky::Day);
}

}  // namespace

void SkyLook::Apply(LevelPlan::Sky sky, Light& sun) {
    const Look l = For(sky);
    RenderSettings::skybox = RenderSettings::CreateSkyMaterial(l.name, l.top, l.horizon, l.bottom);
    RenderSettings::ambientLight = l.ambient;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = l.horizon;
    RenderSettings::fogStartDistance = l.fogStart;
    RenderSettings::fogEndDistance = l.fogEnd;
    RenderSettings::heightFog = false;
    sun.entity().transform().SetLocalRotation(Quaternion::Euler(l.sunAngles));
    sun.type = Light::Type::Directional;
    sun.color = l.sunColor;
    sun.intensity = l.sunIntensity;
    RenderSettings::sun = &sun;
}

}  // namespace sky

#include "scenes/gameplay/SkyLook.hpp"

#include "engine/core/Entity.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "game/presentation/ChangeSkyBox.hpp"
#include "game/presentation/GlobalFogController.hpp"
#include "game/presentation/SkyboxControl.hpp"

namespace sky {
namespace {

struct Look {
    const char* name;
    Color top, horizon, bottom, ambient, sunColor;
    float sunIntensity;
    Vector3 sunAngles;
    float fogStart, fogEnd;
    float sunSize;   // degrees across the disc
    Color sunDisc;
    float bankTop;   // how high the fog banks reach
};

Look For(LevelPlan::Sky sky) {
    switch (sky) {
        case LevelPlan::Sky::Day:
            return {"DaySky", Color::Hex(0x3f7fcf), Color::Hex(0xcfe3f2), Color::Hex(0x9db8c9),
                    Color{0.5f, 0.55f, 0.62f, 1}, Color::Hex(0xfff4e0), 1.1f, {48, -35, 0}, 5000, 26000, 3.0f, Color::Hex(0xfff8e8), 60};
        case LevelPlan::Sky::Dusk:
            return {"DuskSky", Color::Hex(0x2a3a78), Color::Hex(0xf0a060), Color::Hex(0x6a5a70),
                    Color{0.45f, 0.38f, 0.42f, 1}, Color::Hex(0xffb070), 0.9f, {12, 250, 0}, 4000, 22000, 4.5f, Color::Hex(0xffc080), 80};
        case LevelPlan::Sky::Night:
            // Dim, but the islands and the checkpoints still read against the sea.
            return {"NightSky", Color::Hex(0x050a1c), Color::Hex(0x1c2a4a), Color::Hex(0x0a1020),
                    Color{0.22f, 0.26f, 0.38f, 1}, Color::Hex(0xaabbee), 0.5f, {40, 120, 0}, 3000, 18000, 2.0f, Color::Hex(0xe8eeff), 50};
        case LevelPlan::Sky::Fog:
            return {"FogSky", Color::Hex(0x9aa6b0), Color::Hex(0xc4ccd2), Color::Hex(0xb0b8be),
                    Color{0.55f, 0.57f, 0.6f, 1}, Color::Hex(0xe8ecf0), 0.7f, {60, -20, 0}, 200, 3200, 0.0f, Color::Hex(0xffffff), 120};
    }
    return For(LevelPlan::Sky::Day);
}

std::shared_ptr<Material> SkyMaterial(const Look& l) {
    auto m = RenderSettings::CreateSkyMaterial(l.name, l.top, l.horizon, l.bottom);
    // A sun disc where the light comes from: the player reads the time of
    // day from it, and the low evening sun lines up with the sea's glint.
    m->SetFloat("_SunSize", l.sunSize);
    m->SetColor("_SunColor", l.sunDisc);
    return m;
}

}  // namespace

void SkyLook::Apply(LevelPlan::Sky sky, Light& sun) {
    const Look l = For(sky);
    const bool night = sky == LevelPlan::Sky::Night;
    // The sky starts as the level's own and the switch confirms it on its
    // first resumption, so no frame shows the wrong sky; the day material
    // is the level's look for every time of day but night.
    auto own = SkyMaterial(l);
    RenderSettings::skybox = own;
    auto* control = sun.entity().AddComponent<SkyboxControl>();
    control->daySkyboxMaterial = night ? SkyMaterial(For(LevelPlan::Sky::Day)) : own;
    control->nightSkyboxMaterial = night ? own : SkyMaterial(For(LevelPlan::Sky::Night));
    auto* change = sun.entity().AddComponent<ChangeSkyBox>();
    change->skyboxControl = control;
    change->targetSkyBox = night ? TargetSkyBox::Night : TargetSkyBox::Day;
    change->timeDelay = 0;
    // The fog banks of the world take the scene fog's colour through this.
    auto* fog = sun.entity().AddComponent<GlobalFogController>();
    fog->fogMinimalHeight = 0;
    fog->fogMaximalHeight = l.bankTop;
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

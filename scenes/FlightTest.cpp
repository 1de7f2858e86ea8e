#include "scenes/FlightTest.hpp"

#include <chrono>

#include "content/GameContent.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/core/SoundController.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "scenes/hud/FlightHud.hpp"
#include "scenes/hud/HudInput.hpp"
#include "game/aircraft/FlightRecorder.hpp"
#include "scenes/planes/PlaneBuilder.hpp"
#include "scenes/world/WorldBuilder.hpp"

namespace sky {
namespace {

constexpr const char* kHomeRunway = "Airport1";

void DaySky(Entity& root) {
    Color horizon = Color::Hex(0xcfe3f2);
    RenderSettings::skybox =
        RenderSettings::CreateSkyMaterial("DaySky", Color::Hex(0x3f7fcf), horizon, Color::Hex(0x9db8c9));
    RenderSettings::ambientLight = Color{0.5f, 0.55f, 0.62f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = horizon;
    RenderSettings::fogStartDistance = 5000;
    RenderSettings::fogEndDistance = 26000;
    RenderSettings::heightFog = false;

    Entity* sun = Entity::Create("Sun", &root);
    sun->transform().SetLocalRotation(Quaternion::Euler(48, -35, 0));
    auto* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->color = Color::Hex(0xfff4e0);
    light->intensity = 1.1f;
    RenderSettings::sun = light;
}

void LevelSounds(Entity& root) {
    Entity* e = Entity::Create("Sounds", &root);
    auto* sc = e->AddComponent<SoundController>();
    auto source = [&](const char* name) {
        return Entity::Create(name, e)->AddComponent<AudioSource>();
    };
    sc->normalBtnSound = source("Button");
    sc->GamePlayBGMusic = source("Music");
    sc->GamePlayBGMusic->loop = true;
    sc->clearForLanding = source("ClearForLanding");
    sc->clearTakeOff = source("ClearTakeOff");
    sc->WaterSplash = source("WaterSplash");
    sc->buildingDemolish = source("BuildingDemolish");
    sc->groundHit = source("GroundHit");
}

}  // namespace

void BuildFlightTest(Scene&, const GameContent& content) {
    const auto began = std::chrono::steady_clock::now();
    Entity* root = Entity::Create("FlightTest");
    DaySky(*root);

    // The camera first: the plane looks for the main camera's follow
    // component when it wakes.
    Entity* camEntity = Entity::Create("Main Camera", root);
    camEntity->tag = "MainCamera";
    auto* cam = camEntity->AddComponent<Camera>();
    cam->nearClipPlane = 1;
    cam->farClipPlane = 32000;
    auto* follow = camEntity->AddComponent<SmoothCameraFollow>();

    LevelSounds(*root);
    const WorldLayout* layout = content.layout.get();
    if (layout) WorldBuilder::Build(*layout, root);
    FlightHud hud = FlightHud::Build(root);

    int number = SettingsStore::TryActive() ? _PlayerPrefs::GetPlayer() : 1;
    const PlaneConfig* plane = content.Plane(number);
    const WorldLayout::Runway* runway = layout ? layout->FindRunway(kHomeRunway) : nullptr;
    if (plane) {
        Vector3 ground = runway ? runway->StartPoint() : Vector3{0, 0, 0};
        float heading = runway ? runway->heading : 0;
        Entity* p = PlaneBuilder::Spawn(*plane, hud.ForPlane(), ground, heading);
        follow->offset = plane->cameraOffset;
        follow->target = &p->transform();
        camEntity->transform().SetPosition(p->transform().TransformPoint(plane->cameraOffset));
        camEntity->transform().LookAt(p->transform().position());
        auto* ac = p->GetComponent<AirplaneControl>();
        hud.input->plane = ac;
        auto* recorder = Entity::Create("Recorder", root)->AddComponent<FlightRecorder>();
        recorder->plane = ac;
        recorder->planeName = plane->name;
    } else {
        Log::Error("FlightTest: no plane to fly (data/planes.json could not be used)");
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::Info("FlightTest: built in {:.0f} ms", ms);
}

}  // namespace sky

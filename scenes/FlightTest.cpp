/*
 * Assembles a flyable scene in one pass: daylight and fog, chase camera, sounds, world, HUD, then
 * the player's plane with a drivable tug beside the runway. Order matters, because the plane's
 * spawn takes the HUD's connections and looks for the camera, so both are made before it. Once the
 * plane exists, the links that need it are filled in: camera target, shadow, HUD input and
 * recorder. The layout, runway and plane may each be missing, and the scene is then built with
 * less in it.
 */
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
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/AirplaneController.hpp"
#include "game/presentation/PlaneShadow.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/core/SoundController.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "scenes/hud/FlightHud.hpp"
#include "scenes/hud/HudInput.hpp"
#include "game/aircraft/FlightRecorder.hpp"
#include "scenes/planes/PlaneBuilder.hpp"
#include "scenes/world/MeshKit.hpp"
#include "scenes/world/WorldBuilder.hpp"

namespace sky {
namespace {

// Looked up by name in the world layout. When it isn't found, the plane starts at the origin with
// heading 0 and no tug is placed.
constexpr const char* kHomeRunway = "Airport1";

// Sky, ambient and fog go into the static RenderSettings, not under root; only the sun is an
// entity of this scene. The fog takes the sky's horizon colour so that distant ground fades into
// the sky without a visible edge.
void DaySky(Entity& root) {
    Color horizon = Color::Hex(0xcfe3f2);
    RenderSettings::skybox =
        RenderSettings::CreateSkyMaterial("DaySky", Color::Hex(0x3f7fcf), horizon, Color::Hex(0x9db8c9));
    RenderSettings::skybox->SetFloat("_SunSize", 3.0f);
    RenderSettings::ambientLight = Color{0.5f, 0.55f, 0.62f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = horizon;
    // Linear fog grows evenly between the two distances: at 15500 it is (15500 - 5000) / 21000, or
    // half. It is complete at 26000, short of the camera's far plane at 32000, so terrain has
    // faded out before it is clipped.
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
    // Gives each sound a child entity of its own, so that one can play or loop without disturbing
    // the others.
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

// An apron tug beside the runway, driven with the keyboard's axes (arrows or
// WASD) through the simple wheeled controller: four ray-cast wheels under a
// box, the rear pair driven. It stands well clear of the runway.
Entity* GroundVehicle(Entity& root, Vector3 at, float heading) {
    Entity* tug = Entity::Create("GroundVehicle", &root);
    // `at` is a point on the ground. Raised by 1.4, the collider's underside starts 1.4 - 0.6 =
    // 0.8 above it and the drawn wheels 1.4 - 0.95 = 0.45, so the tug settles onto its suspension
    // instead of starting inside the terrain.
    tug->transform().SetPositionAndRotation(at + Vector3{0, 1.4f, 0}, Quaternion::Euler(0, heading, 0));
    auto* body = tug->AddComponent<Rigidbody>();
    body->mass = 900;
    body->angularDrag = 0.5f;
    tug->AddComponent<BoxCollider>()->size = {2.2f, 1.2f, 4};
    MeshKit kit;
    kit.Box({2.2f, 1.0f, 4}, Color::Hex(0xf2b705), {0, 0, 0});
    kit.Box({1.8f, 1.1f, 1.4f}, Color::Hex(0x2f3b45), {0, 1.0f, -0.9f});
    kit.Box({2.3f, 0.25f, 0.3f}, Color::Hex(0x1c1c1c), {0, -0.25f, 2.05f});
    // Front left, front right, rear left, rear right, with +z forward. The slots and names below
    // use the same index, so all three must be reordered together.
    const Vector3 wheels[] = {{-1.05f, -0.45f, 1.35f}, {1.05f, -0.45f, 1.35f}, {-1.05f, -0.45f, -1.35f}, {1.05f, -0.45f, -1.35f}};
    for (Vector3 w : wheels) kit.Cylinder(0.5f, 0.4f, Color::Hex(0x222222), w, {0, 0, 90}, 10);
    auto* look = tug->AddComponent<MeshRenderer>();
    look->mesh = std::make_shared<Mesh>(kit.Build("GroundVehicle", false));
    look->sharedMaterial = std::make_shared<Material>("GroundVehicle");

    auto* drive = tug->AddComponent<AirplaneController>();
    WheelCollider** slots[] = {&drive->frontLeftWheel, &drive->frontRightWheel, &drive->rearLeftWheel,
                               &drive->rearRightWheel};
    const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    for (int i = 0; i < 4; ++i) {
        Entity* w = Entity::Create(names[i], tug);
        // The suspension mounts 0.2 above the drawn wheel's centre, at -0.45 + 0.2 = -0.25,
        // leaving the wheel room to hang below it.
        w->transform().SetLocalPosition(wheels[i] + Vector3{0, 0.2f, 0});
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.5f;
        wc->suspensionDistance = 0.3f;
        wc->spring = 40000;
        wc->damper = 4000;
        *slots[i] = wc;
    }
    // A centre of mass 0.4 below the body's origin makes the tug harder to roll over in turns.
    Entity* com = Entity::Create("COM", tug);
    com->transform().SetLocalPosition({0, -0.4f, 0});
    drive->COM = &com->transform();
    // The brakes hold it where their pull matches the motor's push, about
    // motorForce / 100 over maxSpeed: some 55 km/h at full input.
    drive->motorForce = 600;
    // With these values, 600 / 100 + 9 = 15 m/s, which is 54 km/h.
    drive->maxSpeed = 9;
    return tug;
}

}  // namespace

void BuildFlightTest(Scene&, const GameContent& content) {
    const auto began = std::chrono::steady_clock::now();
    Entity* root = Entity::Create("FlightTest");
    DaySky(*root);

    // The camera first: the plane looks for the main camera's follow
    // component when it wakes.
    Entity* camEntity = Entity::Create("Main Camera", root);
    // Set before the plane is spawned, since the tag marks this as the main camera.
    camEntity->tag = "MainCamera";
    auto* cam = camEntity->AddComponent<Camera>();
    cam->nearClipPlane = 1;
    cam->farClipPlane = 32000;
    auto* follow = camEntity->AddComponent<SmoothCameraFollow>();

    LevelSounds(*root);
    const WorldLayout* layout = content.layout.get();
    Entity* world = layout ? WorldBuilder::Build(*layout, root) : nullptr;
    FlightHud hud = FlightHud::Build(root);

    // Without an active settings store the saved choice isn't read, and plane 1 is flown.
    int number = SettingsStore::TryActive() ? _PlayerPrefs::GetPlayer() : 1;
    const PlaneConfig* plane = content.Plane(number);
    const WorldLayout::Runway* runway = layout ? layout->FindRunway(kHomeRunway) : nullptr;
    if (plane) {
        Vector3 ground = runway ? runway->StartPoint() : Vector3{0, 0, 0};
        float heading = runway ? runway->heading : 0;
        Entity* p = PlaneBuilder::Spawn(*plane, hud.ForPlane(), ground, heading);
        if (layout && runway) {
            // Off the runway's side, beyond its edge lights.
            const Vector3 side = Quaternion::Euler(0, heading, 0) * Vector3::right();
            const Vector3 ahead = Quaternion::Euler(0, heading, 0) * Vector3::forward();
            // Measured from the runway's start point: on a runway 60 wide, the tug stands 30 + 30
            // = 60 to the right and 70 ahead.
            Vector3 at = ground + side * (runway->width * 0.5f + 30) + ahead * 70;
            // The ground there may be higher or lower than at the runway's start, so the height is
            // sampled again.
            at.y = layout->GroundHeight(at.x, at.z);
            GroundVehicle(*root, at, heading);
        }
        follow->offset = plane->cameraOffset;
        follow->target = &p->transform();
        if (Entity* shadow = world ? world->FindChild("PlaneShadow") : nullptr)
            shadow->GetComponent<PlaneShadow>()->target = &p->transform();
        // Starts the camera at the offset it will follow from, already facing the plane, so the
        // first frames don't show it sweeping in from the origin.
        camEntity->transform().SetPosition(p->transform().TransformPoint(plane->cameraOffset));
        camEntity->transform().LookAt(p->transform().position());
        auto* ac = p->GetComponent<AirplaneControl>();
        // The HUD was built before there was a plane, so its input gets the controls only now.
        hud.input->plane = ac;
        auto* recorder = Entity::Create("Recorder", root)->AddComponent<FlightRecorder>();
        recorder->plane = ac;
        recorder->planeName = plane->name;
    } else {
        // The scene still stands, with sky, world and HUD, but the camera has no target and there
        // is no tug or recorder.
        Log::Error("FlightTest: no plane to fly (data/planes.json could not be used)");
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::Info("FlightTest: built in {:.0f} ms", ms);
}

}  // namespace sky

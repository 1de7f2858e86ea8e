/*
 * Builds ready-wired entities for the aircraft tests, so that a test only has to set speeds, press
 * buttons and step the world. The plane, the sound set and the level script are held inactive
 * while their components are added and linked, and are activated last. For a level test, build
 * TestPlane with active off, then pass its root to LevelRig: the rig lists it as the player, and
 * the level pieces wake it. The structs hold plain pointers to entities that live in the engine,
 * so a TestWorld must exist first.
 */
#pragma once
// A small flyable plane and the level pieces it reports to, for the
// aircraft's component tests: a heavy body on three ray-cast wheels over a
// "Floor" box, the HUD widgets it drives, and optionally the level's
// managers, sounds and chase camera.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/core/ClipSynth.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/ui/Ui.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/EngineSound.hpp"
#include "game/aircraft/JoyStick.hpp"
#include "game/aircraft/LandingGearController.hpp"
#include "game/aircraft/Sink.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/core/SoundController.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/Level.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::aircrafttest {

inline std::shared_ptr<AudioClip> Loop(const char* name) { return ClipSynth::Get(name); }

// Puts the source on a child entity of its own, so one parent can hold several. The name labels
// that child, while clip is the key handed to ClipSynth.
inline AudioSource* MakeSource(Entity* parent, const std::string& name, const char* clip, bool loop = false) {
    auto* s = Entity::Create(name, parent)->AddComponent<AudioSource>();
    s->clip = ClipSynth::Get(clip);
    s->loop = loop;
    return s;
}

// Static ground whose top face is at y = 0, tagged "Floor".
inline Entity* MakeGround(float halfSize = 2000) {
    Entity* g = Entity::Create("Ground");
    g->tag = "Floor";
    // The box is 10 high and centred at -5, so it reaches from -10 up to 0.
    g->transform().SetPosition({0, -5, 0});
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {halfSize * 2, 10, halfSize * 2};
    return g;
}

// A static box volume of the given tag.
inline Entity* MakeBox(const std::string& name, const std::string& tag, Vector3 centre, Vector3 size, bool trigger) {
    Entity* e = Entity::Create(name);
    e->tag = tag;
    e->transform().SetPosition(centre);
    auto* box = e->AddComponent<BoxCollider>();
    // The size is the full extent around the centre. A box 1024 high centred at y = -500 has its
    // top at -500 + 512 = 12, which is how the tests place a water surface.
    box->size = size;
    // Solid boxes serve as obstacles to hit; a trigger lets the plane pass into it, as the water
    // tests need.
    box->isTrigger = trigger;
    return e;
}

// The level pieces the plane reports to: the outcome manager, the bootstrap's
// references (speed label, fade image, failure panel), a two-task level
// script, the level sounds and the chase camera. Built before the plane so
// the plane finds the camera when it wakes.
struct LevelRig {
    Entity* root = nullptr;
    GamePlayManager* manager = nullptr;
    GamePlayReferences* refs = nullptr;
    Level* level = nullptr;
    SoundController* sounds = nullptr;
    SmoothCameraFollow* follow = nullptr;
    Text* speedText = nullptr;
    Entity* fadeImage = nullptr;
    Entity* failedPanel = nullptr;
    Entity* task1 = nullptr;
    Entity* task2 = nullptr;
    Entity* content = nullptr;
    Transform* start = nullptr;

    // The plane passed in should still be inactive, since it looks for the camera when it wakes.
    // The tests give startAt the same position as the plane, so being placed at the start does not
    // move it.
    explicit LevelRig(Entity* planeToPlace, Vector3 startAt) {
        root = Entity::Create("Level");
        Entity* cam = Entity::Create("Main Camera");
        // The plane takes its follower from the main camera, so the tag and the follow component
        // must both be there before it wakes.
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        follow = cam->AddComponent<SmoothCameraFollow>();
        follow->offset = {0, 5, -20};

        Entity* soundsEntity = Entity::Create("Sounds", root);
        // Held back until all eight sources are assigned, so the sound manager does not wake with
        // empty fields.
        soundsEntity->SetActive(false);
        sounds = soundsEntity->AddComponent<SoundController>();
        sounds->GamePlayBGMusic = MakeSource(soundsEntity, "Music", "gameplay_music", true);
        sounds->clearTakeOff = MakeSource(soundsEntity, "ClearTakeOff", "radio_takeoff");
        sounds->groundHit = MakeSource(soundsEntity, "GroundHit", "ground_hit");
        sounds->WaterSplash = MakeSource(soundsEntity, "SplashSound", "splash");
        sounds->buildingDemolish = MakeSource(soundsEntity, "Demolish", "explosion");
        sounds->levelFailedSound = MakeSource(soundsEntity, "Failed", "level_fail");
        sounds->levelCompleteSound = MakeSource(soundsEntity, "Complete", "level_complete");
        sounds->normalBtnSound = MakeSource(soundsEntity, "Click", "button_click");
        soundsEntity->SetActive(true);

        Entity* hud = Entity::Create("HUD", root);
        hud->AddComponent<Canvas>();
        speedText = Entity::Create("Speed", hud)->AddComponent<Text>();
        fadeImage = Entity::Create("Fade", hud);
        // The fade image and the failure panel start hidden, so a test that finds the panel active
        // knows the level code opened it.
        fadeImage->SetActive(false);
        failedPanel = Entity::Create("LevelFailed", hud);
        failedPanel->SetActive(false);

        Entity* scriptEntity = Entity::Create("Script", root);
        // Level, GamePlayManager and GamePlayReferences share this entity and wake together once
        // it is activated at the end, when their links to each other's objects are complete.
        scriptEntity->SetActive(false);
        task1 = Entity::Create("Task1", scriptEntity);
        task2 = Entity::Create("Task2", scriptEntity);
        level = scriptEntity->AddComponent<Level>();
        // The order matters: the first entry is the current task, the one that a target hit ends.
        level->tasks = {task1, task2};
        manager = scriptEntity->AddComponent<GamePlayManager>();
        content = Entity::Create("Content1", root);
        content->SetActive(false);
        start = &Entity::Create("Start", root)->transform();
        start->SetPosition(startAt);
        refs = scriptEntity->AddComponent<GamePlayReferences>();
        refs->selectedLevel = 1;
        refs->selectedPlayer = 1;
        refs->levels = {content};
        refs->startPos = {start};
        refs->players = {planeToPlace};
        refs->smoothCameraFollow = follow;
        refs->speedText = speedText;
        refs->fadeImage = fadeImage;
        refs->levelFailed = failedPanel;
        scriptEntity->SetActive(true);
    }
};

// What a test may change about the plane. Callers use designated initialisers, such as {.wheels =
// false, .gravity = false}, which must follow the order of declaration, so reordering these fields
// breaks them.
struct PlaneOptions {
    float mass = 50000;
    // With 100 as the top speed, a forward speed of 30 gives a normalised speed of 0.3, which
    // keeps the thresholds in the tests easy to read.
    float maxSpeed = 100;
    // Without wheels the three wheel pointers stay null, and the flight model has to cope with
    // that.
    bool wheels = true;
    bool gravity = true;
    // Switch off when a LevelRig follows, so the plane sleeps until the level is in place.
    bool active = true;
};

// The plane: root with rigid body, flight model and engine sound; a "Player"
// hull box, three wheels, a gear animator, the explosion child and the
// sinking component; HUD widgets under their own canvas.
struct TestPlane {
    Entity* root = nullptr;
    Rigidbody* rb = nullptr;
    AirplaneControl* ac = nullptr;
    EngineSound* es = nullptr;
    Entity* hull = nullptr;
    Entity* blast = nullptr;
    Animator* gear = nullptr;
    Slider* slider = nullptr;
    Image* meter = nullptr;
    Button* gearButton = nullptr;
    Transform* bodyVisual = nullptr;
    Transform* frontWheel = nullptr;
    Transform* rearWheel1 = nullptr;
    Transform* rearWheel2 = nullptr;

    static Template Puff(const std::string& name) {
        return Template{name, [](Entity& e) { e.AddComponent<AudioSource>(); }};
    }

    // At the default height the wheel centres sit at 1.2 - 0.5 = 0.7. With a radius of 0.5 the
    // tyres are 0.2 above ground at y = 0, within the 0.4 of suspension travel, so the plane
    // settles gently and its hull stays clear.
    explicit TestPlane(Vector3 at = {0, 1.2f, 0}, PlaneOptions o = {}) {
        Entity* hud = Entity::Create("PlaneHUD");
        hud->AddComponent<Canvas>();
        slider = Entity::Create("Throttle", hud)->AddComponent<Slider>();
        meter = Entity::Create("Meter", hud)->AddComponent<Image>();
        meter->type = ImageType::Filled;
        gearButton = Entity::Create("Gear", hud)->AddComponent<Button>();
        gearButton->entity().AddComponent<Image>();

        root = Entity::Create("Plane");
        // Must stay inactive until the control has all its references; they are assigned near the
        // end of this constructor.
        root->SetActive(false);
        root->transform().SetPosition(at);
        rb = root->AddComponent<Rigidbody>();
        rb->mass = o.mass;
        rb->useGravity = o.gravity;
        rb->angularDrag = 2;

        hull = Entity::Create("Hull", root);
        // The tag and the only box collider are on this child, not on the root that carries the
        // body.
        hull->tag = "Player";
        hull->AddComponent<BoxCollider>()->size = {2, 1, 6};
        bodyVisual = &Entity::Create("BodyVisual", root)->transform();

        Entity* gearRoot = Entity::Create("Gear", root);
        // The name must match the one given to the gear controller below, which addresses the leg
        // by it.
        Entity* leg = Entity::Create("Leg", gearRoot);
        (void)leg;
        gear = gearRoot->AddComponent<Animator>(
            MakeLandingGearController({LandingGearLeg{"Leg", {0, 0, 0}, {90, 0, 0}}}, 1.0f));

        if (o.wheels) {
            // Returns the mesh child, not the wheel entity, so the control gets the visual part to
            // move while the collider stays on the parent.
            auto wheel = [&](const char* name, Vector3 local) {
                Entity* w = Entity::Create(name, root);
                w->transform().SetLocalPosition(local);
                auto* wc = w->AddComponent<WheelCollider>();
                wc->radius = 0.5f;
                wc->suspensionDistance = 0.4f;
                // Stiff enough for the default mass. With gravity of 9.81 the plane weighs 490500,
                // about 163500 per wheel, which presses a spring in by 163500 / 1500000 = 0.11,
                // well inside the 0.4 of travel.
                wc->spring = 1.5e6f;
                wc->damper = 2.0e5f;
                wc->mass = 200;
                return &Entity::Create(std::string(name) + "Mesh", w)->transform();
            };
            frontWheel = wheel("FrontWheel", {0, -0.5f, 2.5f});
            rearWheel1 = wheel("RearWheel1", {-1.5f, -0.5f, -1.5f});
            rearWheel2 = wheel("RearWheel2", {1.5f, -0.5f, -1.5f});
        }

        blast = Entity::Create("Blast", root);
        // Inactive from the start, so tests can take its active state as the sign of an explosion.
        blast->SetActive(false);
        auto* smoke1 = &Entity::Create("Smoke1", root)->transform();
        // Where the left rear tyre meets the ground: the wheel's x and z, and its height of -0.5
        // less the radius of 0.5. The second point mirrors it on the right.
        smoke1->SetLocalPosition({-1.5f, -1, -1.5f});
        auto* smoke2 = &Entity::Create("Smoke2", root)->transform();
        smoke2->SetLocalPosition({1.5f, -1, -1.5f});

        Sink* sink = root->AddComponent<Sink>();
        // Sinking has to wait for water. Left enabled, the component would carry the plane down
        // from the first frame.
        sink->SetEnabled(false);
        es = root->AddComponent<EngineSound>();
        es->idleEngineSound = MakeSource(root, "Idle", "engine_idle", true);
        es->runningSound = MakeSource(root, "Running", "engine_run", true);
        es->flyingSound = MakeSource(root, "Flying", "engine_fly", true);

        ac = root->AddComponent<AirplaneControl>();
        ac->sink = sink;
        ac->blastObj = blast;
        ac->smoke = Puff("TyreSmoke");
        ac->surfaceSplash = Puff("SurfaceSplash");
        ac->waterSplash = Puff("WaterSplash");
        ac->landingGearAnim = gear;
        ac->body = bodyVisual;
        ac->frontWheel = frontWheel;
        ac->rearWheel1 = rearWheel1;
        ac->rearWheel2 = rearWheel2;
        ac->smokePos1 = smoke1;
        ac->smokePos2 = smoke2;
        ac->slider = slider;
        ac->maxSpeed = o.maxSpeed;
        ac->maxSteerAngle = 30;
        ac->maxTakeOffAngle = 20;
        ac->maxTurnAngle = 30;
        ac->minDrag = 0.1f;
        ac->brakeDrag = 3;
        // The thrust and blast tests count on this value: a step with drag 1 divides the speed by
        // 1 + dt.
        ac->dragWhileLanding = 1;
        ac->speedoMeter = meter;
        ac->lowSpeedCol = Color::green();
        ac->medSpeedCol = Color::yellow();
        ac->highSpeedCol = Color::red();
        ac->landingGearButton = gearButton;
        // Comes last so that the components wake with everything above already assigned.
        if (o.active) root->SetActive(true);
    }

    // Turns the world velocity into the plane's own axes and takes z, so the result holds for any
    // heading and is negative when the plane moves backwards.
    float LocalForwardSpeed() const { return root->transform().InverseTransformDirection(rb->velocity()).z; }
};

}  // namespace sky::aircrafttest

#include "scenes/missions/MissionBuilder.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "content/GameContent.hpp"
#include "content/levels/LevelPlan.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/ClassState.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/Mesh.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/core/ClipSynth.hpp"
#include "game/core/SoundController.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "game/level/AirportDetection.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/level/Hide.hpp"
#include "game/level/MissionGoal.hpp"
#include "game/level/MissionScript.hpp"
#include "game/level/PromptTextUI.hpp"
#include "game/level/ShowInfo.hpp"
#include "game/menu/Menu.hpp"
#include "game/tutorial/TutorialScript.hpp"
#include "scenes/gameplay/SkyLook.hpp"
#include "scenes/gameplay/CourseMarks.hpp"
#include "scenes/gameplay/LevelSounds.hpp"
#include "scenes/hud/FlightHud.hpp"
#include "scenes/hud/HudInput.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/missions/MissionPanels.hpp"
#include "scenes/planes/PlaneBuilder.hpp"
#include "scenes/world/MeshKit.hpp"
#include "scenes/world/WorldBuilder.hpp"
#include "scenes/world/WorldMeshes.hpp"
#include "services/RadarMap.hpp"

namespace sky {
namespace {

// The clear rule knows the destination by this tag.
constexpr const char* kDestinationTag = "Airport2";

constexpr float kBeaconHeight = CourseMarks::kBeaconHeight;
// The rescue counts from this close across and this high above the man:
// a low pass over him, as a seaplane crew would throw the line.
constexpr float kRescueRadius = 250;
constexpr float kRescueHeight = 350;
// Within this of the goal the player sees it for himself: the info line comes
// and the radar's marker has done its work.
constexpr float kApproachHalfWidth = 1500;
constexpr float kApproachHeight = 2000;
// The landing beacon steps aside this close to the runway, so the last of the
// approach is not flown through a glowing column.
constexpr float kBeaconClearance = 450;

struct Look {
    std::shared_ptr<Mesh> boat = std::make_shared<Mesh>(WorldMeshes::Boat(WorldConfig::BoatKind::Sailboat));
    std::shared_ptr<Mesh> buoy = std::make_shared<Mesh>(MeshBuilder::Torus(3, 1, 16, 6));
    std::shared_ptr<Mesh> head = std::make_shared<Mesh>(MeshBuilder::Sphere(1.4f, 10, 8));
    std::shared_ptr<Material> redRing =
        CourseMarks::Glow("RedRing", Color::Hex(0xff3b30), Color{0.55f, 0.08f, 0.05f, 1});
    std::shared_ptr<Material> rescueBeacon =
        CourseMarks::Glow("RescueBeacon", Color{1, 0.55f, 0.2f, 0.35f}, Color{0.6f, 0.3f, 0.1f, 1}, true);
    std::shared_ptr<Material> landBeacon =
        CourseMarks::Glow("Beacon", Color{0.45f, 1, 0.55f, 0.35f}, Color{0.2f, 0.6f, 0.25f, 1}, true);
    std::shared_ptr<Material> buoyPaint =
        CourseMarks::Glow("Buoy", Color::Hex(0xff7a1a), Color{0.4f, 0.15f, 0.02f, 1});
    std::shared_ptr<Material> skin = std::make_shared<Material>("Swimmer", Color::Hex(0xe0b08a));

    static const Look& Get() {
        static const Look look;
        return look;
    }
};

BoxCollider* TriggerBox(Entity& e, Vector3 center, Vector3 size) {
    auto* box = e.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = center;
    box->size = size;
    return box;
}

// The approach zone rides on the goal, so it only counts once the goal is
// shown (a route hides its target until the last checkpoint).
void ApproachInfo(Entity& goal, Entity* info) {
    Entity* zone = Entity::Create("Approach", &goal);
    TriggerBox(*zone, {0, kApproachHeight * 0.5f - 200, 0}, {2 * kApproachHalfWidth, kApproachHeight, 2 * kApproachHalfWidth});
    zone->AddComponent<ShowInfo>()->infoToShow = info;
}

LevelPlan::Sky SkyOf(MissionPlan::Sky s) {
    switch (s) {
        case MissionPlan::Sky::Dusk: return LevelPlan::Sky::Dusk;
        case MissionPlan::Sky::Night: return LevelPlan::Sky::Night;
        case MissionPlan::Sky::Fog: return LevelPlan::Sky::Fog;
        case MissionPlan::Sky::Day: break;
    }
    return LevelPlan::Sky::Day;
}

std::shared_ptr<AnimatorController> OnOff() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle");
    c->AddBool("On");
    return c;
}

Animator* Highlight(Entity& e) {
    auto* a = e.AddComponent<Animator>();
    a->SetController(OnOff());
    return a;
}

// The destination's volume gets the tag the clear rule looks for; the airport
// that had it takes the destination's own, so every volume keeps a tag of its own.
Entity* TagDestination(Entity* world, const std::string& destination) {
    if (!world || destination.empty()) return nullptr;
    Entity* airports = world->FindChild("Airports");
    Entity* dest = airports ? airports->FindChild(destination + "/Volume") : nullptr;
    if (!dest) return nullptr;
    const std::string own = dest->tag;
    for (Entity* a : airports->children())
        if (Entity* v = a->FindChild("Volume"); v && v != dest && v->tag == kDestinationTag) v->tag = own;
    dest->tag = kDestinationTag;
    return dest;
}

Entity* Rescue(Entity& root, const MissionPlan::RescuePoint& r, float sea) {
    const Look& look = Look::Get();
    Entity* man = Entity::Create("Rescue", &root);
    man->transform().SetPosition({r.x, sea, r.z});
    if (r.kind == MissionPlan::Rescue::Boat) {
        Entity* hull = Entity::Create("Boat", man);
        CourseMarks::Draw(*hull, look.boat, WorldBuilder::GroundMaterial());
    } else {
        Entity* buoy = Entity::Create("Buoy", man);
        CourseMarks::Draw(*buoy, look.buoy, look.buoyPaint);
        Entity* head = Entity::Create("Swimmer", man);
        head->transform().SetLocalPosition({0, 1.2f, 0});
        CourseMarks::Draw(*head, look.head, look.skin);
    }
    CourseMarks::Beacon(*man, {0, 0, 0}, look.rescueBeacon);
    return man;
}

void Rings(Entity& root, const MissionPlan& m) {
    if (m.rings.empty()) return;
    Entity* rings = Entity::Create("Rings", &root);
    auto chime = ClipSynth::Get("ring_chime");
    for (std::size_t i = 0; i < m.rings.size(); ++i)
        CourseMarks::Ring(*rings, i + 1, m.rings[i].at, m.rings[i].heading, Look::Get().redRing, chime);
}

Text* HudBox(Entity& parent, const char* name, const Spot& spot, int size) {
    Entity* e = Kit::Box(parent, {name, spot, {SpriteShape::RoundedRectangle, Palette::hudBox, 24, false}});
    LabelDef d;
    d.size = size;
    return Kit::Label(*e, d);
}

// The first flight's lessons: a message box over the controls, and the
// highlights on the controls it names.
TutorialScript* Lessons(Entity& gameplay, Entity& root, const FlightHud& hud, Button* pause) {
    Entity* box = Kit::Box(gameplay, {"Lesson", Spot::At({0.5f, 0.5f}, {0, 140}, {1000, 170}),
                                      {SpriteShape::RoundedRectangle, Palette::towerBox, 24, false}});
    Highlight(*box);
    LabelDef d;
    d.name = "Message";
    d.size = TypeScale::prompt;
    d.color = Palette::towerText;
    Text* message = Kit::Label(*box, d);
    box->SetActive(false);

    Entity* hint = Kit::Box(hud.throttle->entity(), {"SliderHint", Spot::Fill({-24, -24}),
                                                    {SpriteShape::RoundedRectangle, Palette::faintRing, 24, false}});
    hint->SetActive(false);

    auto* tut = root.AddComponent<TutorialScript>();
    tut->pauseButton = pause;
    tut->landingButton = hud.gear;
    tut->tutorialMessage = message;
    tut->sliderAnim = hint;
    tut->speedometerAnim = Highlight(*hud.speedoMeter->entity().parent());
    tut->rightAnim = Highlight(hud.turnRight->entity());
    tut->leftAnim = Highlight(hud.turnLeft->entity());
    tut->landAnim = Highlight(hud.land->entity());
    tut->blastEvent = &AirplaneControl::blastEvent;
    // The controls end their lessons, as the scene editor binds them.
    hud.throttle->onValueChanged.AddListener([tut](float) { tut->EndSliderTutorial(); });
    hud.turnLeft->onPress.AddListener([tut] { tut->EndRightLeftTutorial(); });
    hud.turnRight->onPress.AddListener([tut] { tut->EndRightLeftTutorial(); });
    hud.land->onPress.AddListener([tut] { tut->EndLandingTutorial(); });
    return tut;
}

Menu* MenuOf(Entity* panel) { return panel ? panel->GetComponent<Menu>() : nullptr; }

}  // namespace

void BuildMission(Scene&, const GameContent& content, int number) {
    const auto began = std::chrono::steady_clock::now();
    ClassState::ResetAtSceneLoad();
    const MissionPlan* m = content.Mission(number);
    const WorldLayout* layout = content.layout.get();
    Entity* root = Entity::Create(fmt::format("Level{}", number));
    if (!m || !layout) {
        Log::Error("Level{}: no mission {} to build (data/missions could not be used)", number, number);
        return;
    }

    // The camera first: the plane looks for the main camera's follow component when it wakes.
    Entity* camera = Entity::Create("Main Camera", root);
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<Camera>();
    cam->nearClipPlane = 1;
    cam->farClipPlane = 32000;
    auto* follow = camera->AddComponent<SmoothCameraFollow>();
    Entity* sun = Entity::Create("Sun", root);
    SkyLook::Apply(SkyOf(m->sky), *sun->AddComponent<Light>());
    LevelSounds::Build(*root);

    Entity* world = WorldBuilder::Build(*layout, root);
    Entity* destination = TagDestination(world, m->destination);
    for (Entity* airport : world->FindChild("Airports")->children())
        if (Entity* volume = airport->FindChild("Volume")) volume->AddComponent<AirportDetection>();

    FlightHud hud = FlightHud::Build(root);
    MissionPanels panels = BuildMissionPanels(content);
    if (!panels.canvas->GetComponent<Canvas>()) {
        // Bare panels still need a canvas for the mission's own widgets to show.
        panels.canvas->AddComponent<RectTransform>();
        panels.canvas->AddComponent<Canvas>()->sortOrder = 1;
    }
    Entity& bar = *panels.gameplay;
    if (!bar.GetComponent<RectTransform>()) Kit::Place(bar, Spot::Fill());

    // The plane the player chose, on the start runway's threshold.
    const int stored = SettingsStore::TryActive() ? _PlayerPrefs::GetPlayer() : 1;
    const PlaneConfig* config = content.Plane(stored);
    const WorldLayout::Runway* runway = layout->FindRunway(m->start);
    Entity* plane = nullptr;
    if (config && runway) {
        plane = PlaneBuilder::Spawn(*config, hud.ForPlane(), runway->StartPoint(), runway->heading);
        // At the scene's root: the airports look for the plane on the root of what enters them.
        plane->name = "Plane";
        follow->offset = config->cameraOffset;
        follow->target = &plane->transform();
        camera->transform().SetPosition(plane->transform().TransformPoint(config->cameraOffset));
        camera->transform().LookAt(plane->transform().position());
        hud.input->plane = plane->GetComponent<AirplaneControl>();
    } else {
        Log::Error("Level{}: no plane to fly (data/planes.json could not be used)", number);
    }

    Entity* rescue = m->rescue ? Rescue(*root, *m->rescue, layout->seaLevel) : nullptr;
    Entity* landing = nullptr;
    if (destination) {
        landing = Entity::Create("Destination", root);
        landing->transform().SetPosition(destination->transform().position());
        Entity* beacon = CourseMarks::Beacon(*landing, {0, 0, 0}, Look::Get().landBeacon);
        TriggerBox(*beacon, {}, {2 * kBeaconClearance, kBeaconHeight, 2 * kBeaconClearance});
        beacon->AddComponent<Hide>();
    }
    if (!m->route.empty())
        CourseMarks::Route(*root, m->route, runway ? runway->StartPoint() : Vector3{}, rescue ? rescue : landing);
    Rings(*root, *m);
    if (m->route.empty() && (rescue || landing)) RadarMap::SetObjective(&(rescue ? rescue : landing)->transform());

    // The in-flight bar: objective, countdown, prompt line and the minimap.
    // Narrow enough to stay clear of the flight buttons down the right side.
    Text* objective = HudBox(bar, "Objective", Spot::At({0.5f, 1}, {0, -165}, {1000, 96}), TypeScale::task);
    // Above the objective's left end, beside the speed meter: the top middle
    // is where the banner shows.
    Text* countdown = HudBox(bar, "Countdown", Spot::At({0, 1}, {500, -60}, {260, 96}), TypeScale::clock);
    countdown->entity().parent()->SetActive(m->timed());
    countdown->text = GameplayControl::ClockText(m->countdown);
    LabelDef promptDef;
    promptDef.name = "Prompt";
    promptDef.spot = Spot::At({0.5f, 0}, {0, 265}, {1000, 110});
    promptDef.size = TypeScale::prompt;
    promptDef.color = Palette::gold;
    Text* prompt = Kit::Label(bar, promptDef);
    // How the mission ends, told when its goal comes in sight.
    Text* info = HudBox(bar, "Info", Spot::At({0.5f, 1}, {0, -270}, {1000, 80}), TypeScale::task);
    info->text = !rescue                                        ? "Airport ahead - slow down, gear down, land and brake to a stop"
                 : m->rescue->kind == MissionPlan::Rescue::Boat ? "Fly low over the boat to pick the man up"
                                                                : "Fly low over the drowning man to pick him up";
    // Hidden from the start: a zone under a goal still hidden wakes late.
    info->entity().parent()->SetActive(false);
    if (Entity* goal = rescue ? rescue : landing) ApproachInfo(*goal, info->entity().parent());
    Entity* radar = Kit::Group(bar, "Radar", Spot::At({0, 1}, {190, -480}, {250, 250}));
    radar->AddComponent<RadarMap>()->range = 6000;
    if (plane) RadarMap::SetTarget(&plane->transform());

    auto* control = root->AddComponent<GameplayControl>();
    root->AddComponent<AudioSource>();
    control->clickSFX = ClipSynth::Get("button_click");
    control->numberOfRings = static_cast<int>(m->rings.size());
    control->timedLevel = m->timed();
    control->timer = m->countdown;
    control->timerText = countdown;
    control->rescueLevel = m->rescueLevel();
    control->missionObjective = objective->entity().parent();
    control->levelClearEvent = &AirplaneControl::levelClearEvent;
    control->gameOverEvent = &AirplaneControl::gameOverEvent;
    control->mainPanel = MenuOf(panels.gameplay);
    control->gameOverPanel = MenuOf(panels.gameOver);
    control->pausePanel = MenuOf(panels.pause);
    control->levelClearPanel = MenuOf(panels.levelClear);
    control->loadingPanel = MenuOf(panels.loading);
    root->AddComponent<MissionScript>()->objectiveText = objective;
    root->AddComponent<PromptTextUI>()->promptText = prompt;

    auto* goal = root->AddComponent<MissionGoal>();
    goal->plane = plane;
    goal->levelClearEvent = &AirplaneControl::levelClearEvent;
    goal->gameOverEvent = &AirplaneControl::gameOverEvent;
    goal->blastEvent = &AirplaneControl::blastEvent;
    goal->rescueRadius = kRescueRadius;
    goal->rescueHeight = kRescueHeight;
    if (rescue) goal->rescuePoint = &rescue->transform();
    if (destination) {
        goal->destinationZone = &destination->transform();
        if (auto* box = destination->GetComponent<BoxCollider>()) {
            goal->zoneCenter = box->center;
            goal->zoneHalfSize = box->size * 0.5f;
        }
    }

    if (m->tutorial) {
        Button* pause = nullptr;
        if (Entity* p = bar.FindChild("Pause")) pause = p->GetComponent<Button>();
        TutorialScript* tut = Lessons(bar, *root, hud, pause);
        if (destination)
            if (auto* airport = destination->GetComponent<AirportDetection>()) airport->tut = tut;
    }

    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::Info("Level{}: mission built in {:.0f} ms", number, ms);
}

}  // namespace sky

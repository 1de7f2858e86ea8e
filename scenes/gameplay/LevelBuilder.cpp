/*
 * Turns a level plan into an inactive tree of entities: a root with the level's scripts, one
 * inactive child for each task, and cutscenes and rings beside them. Build goes through the tasks
 * in order and carries along the point where the last goal stood, so that each route sets out from
 * there. Landing zones and ships are made new under their task, while targets and buildings are
 * looked up in the world that already stands. The Level script's lists are matched by index, so
 * entry k of each belongs to task k.
 */
#include "scenes/gameplay/LevelBuilder.hpp"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "game/core/ClipSynth.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/ControlTower.hpp"
#include "game/level/ControlTowerInst.hpp"
#include "game/level/Level.hpp"
#include "game/level/Task_Complete.hpp"
#include "game/level/Timer.hpp"
#include "scenes/gameplay/CourseMarks.hpp"
#include "scenes/gameplay/GameplayUi.hpp"
#include "game/level/LevelClock.hpp"
#include "game/presentation/BoatRoute.hpp"
#include "scenes/world/WorldBuilder.hpp"
#include "content/world/WorldLayout.hpp"
#include "scenes/world/WorldMeshes.hpp"

namespace sky {
namespace {

using Plan = LevelPlan;

// How far a landing zone reaches up from the runway. Its box is centred at half of this, so it
// spans 0 to 50 above the runway's centre.
constexpr float kZoneHeight = 50;

// Meshes and materials every level shares, made once.
struct Kit {
    std::shared_ptr<Mesh> strip = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    std::shared_ptr<Mesh> freighter = std::make_shared<Mesh>(WorldMeshes::Boat(WorldConfig::BoatKind::Freighter));
    std::shared_ptr<Material> ringGlow =
        CourseMarks::Glow("Ring", Color::Hex(0xffcf3a), Color{0.4f, 0.28f, 0.05f, 1});
    std::shared_ptr<Material> zoneGlow =
        CourseMarks::Glow("TaskZone", Color::Hex(0x5cff7a), Color{0.15f, 0.5f, 0.2f, 1});
    // The alpha of 0.35 goes with the last argument, which makes the material transparent.
    std::shared_ptr<Material> beaconGlow =
        CourseMarks::Glow("Beacon", Color{0.45f, 1, 0.55f, 0.35f}, Color{0.2f, 0.6f, 0.25f, 1}, true);

    static const Kit& Get() {
        static const Kit kit;
        return kit;
    }
};

// A tall see-through column that can be seen from far off, standing at `base`.
void Beacon(Entity& parent, Vector3 localBase) { CourseMarks::Beacon(parent, localBase, Kit::Get().beaconGlow); }

// The first runway of that name, or null when there is none. The pointer leads into the layout's
// own list, so it must not outlive the layout or a change to that list.
const WorldLayout::Runway* RunwayNamed(const WorldLayout& world, const std::string& name) {
    for (const auto& r : world.runways)
        if (r.name == name) return &r;
    return nullptr;
}

// The task zone over a runway, facing the way to land, with its edges marked.
Entity* LandingGoal(Entity& task, const Plan::Task& t, const WorldLayout& world) {
    const WorldLayout::Runway* r = RunwayNamed(world, t.place);
    Entity* goal = Entity::Create("Goal", &task);
    // An unknown runway still gives a goal entity, but a bare one with no zone, edges or beacon.
    if (!r) return goal;
    goal->transform().SetPositionAndRotation(r->center, Quaternion::Euler(0, t.landingHeading, 0));
    auto* box = goal->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = {0, kZoneHeight * 0.5f, 0};
    // The zone goes 10 past each side and 20 past each end: a runway 40 wide and 1000 long gets a
    // box of 60 by 1040.
    box->size = {r->width + 20, kZoneHeight, r->length + 40};
    auto* zone = goal->AddComponent<Task_Complete>();
    zone->minTime = t.minTime;
    zone->maxSpeed = t.maxSpeed;

    const Kit& kit = Kit::Get();
    // The side strips run 5 outside the runway. At a width of 40 they lie at 25 either way and,
    // being 3 wide, end at 26.5; the end strips are 40 + 13 = 53 long and so meet the same
    // corners.
    const float halfW = r->width * 0.5f + 5, halfL = r->length * 0.5f;
    struct Edge {
        const char* name;
        Vector3 at, size;
    };
    for (const Edge& e : {Edge{"EdgeLeft", {-halfW, 0.6f, 0}, {3, 1, r->length}},
                          Edge{"EdgeRight", {halfW, 0.6f, 0}, {3, 1, r->length}},
                          Edge{"EdgeNear", {0, 0.6f, -halfL}, {r->width + 13, 1, 3}},
                          Edge{"EdgeFar", {0, 0.6f, halfL}, {r->width + 13, 1, 3}}}) {
        Entity* strip = Entity::Create(e.name, goal);
        strip->transform().SetLocalPosition(e.at);
        // The mesh is a unit box, so the scale is the strip's size.
        strip->transform().SetLocalScale(e.size);
        CourseMarks::Draw(*strip, kit.strip, kit.zoneGlow);
    }
    // Off to the side of the far end, so the column does not stand on the runway.
    Beacon(*goal, {halfW + 40, 0, halfL});
    return goal;
}

// A freighter of the level's own, sailing its course: the whole ship is the "Target".
Entity* ShipGoal(Entity& task, const Plan::Task& t, const WorldLayout& world) {
    Entity* ship = Entity::Create("Freighter", &task);
    ship->tag = "Target";
    std::vector<Vector3> path;
    // The plan gives x and z only; the height is the sea's.
    for (const auto& [x, z] : t.shipPath) path.push_back({x, world.seaLevel, z});
    // front() needs at least one point, so a ship task must come with a path.
    ship->transform().SetPosition(path.front());
    auto* body = ship->AddComponent<Rigidbody>();
    // Kinematic and without gravity, so neither its weight nor a hit pushes the ship off its
    // course.
    body->isKinematic = true;
    body->useGravity = false;
    const Vector3 hull = WorldMeshes::BoatHull(WorldConfig::BoatKind::Freighter);
    // Tall enough that a plane meets the hull before it meets the water.
    auto* box = ship->AddComponent<BoxCollider>();
    box->center = {0, 22, 0};
    // The ship's length runs along z, so hull.x sizes z and hull.y sizes x, each doubled and with
    // 5 to spare on either side. A hull of x 60 and y 12 gives a box 34 wide and 130 long.
    box->size = {hull.y * 2 + 10, 44, hull.x * 2 + 10};
    CourseMarks::Draw(*ship, Kit::Get().freighter, WorldBuilder::GroundMaterial());
    auto* route = ship->AddComponent<BoatRoute>();
    route->path = path;
    route->speed = t.shipSpeed;
    // A child of the ship, so the column sails along with it.
    Beacon(*ship, {0, 20, 0});
    return ship;
}

// The calls hang under their task, so their triggers stay off while the task is inactive. Their
// positions are world positions.
void Calls(Entity& task, const Plan::Task& t) {
    if (t.calls.empty()) return;
    Entity* calls = Entity::Create("Calls", &task);
    for (std::size_t i = 0; i < t.calls.size(); ++i) {
        Entity* c = Entity::Create(fmt::format("Call{}", i + 1), calls);
        c->transform().SetPosition(t.calls[i].at);
        CourseMarks::Trigger(*c, t.calls[i].radius);
        auto* inst = c->AddComponent<ControlTowerInst>();
        inst->textToShow = t.calls[i].text;
        inst->timeDelay = t.calls[i].delay;
    }
}

// Where a task's goal stands, for routes and cutscene cameras.
Vector3 GoalPoint(const Plan::Task& t, const WorldLayout& world) {
    // The kind picks the list and the first matching name wins. A name that is not found falls
    // through to the origin at the end.
    if (t.kind == Plan::TaskKind::Land)
        if (const auto* r = RunwayNamed(world, t.place)) return r->center;
    if (t.kind == Plan::TaskKind::Target)
        for (const auto& g : world.targets)
            if (g.name == t.place) return g.position;
    if (t.kind == Plan::TaskKind::Building)
        for (const auto& b : world.buildings)
            if (b.name == t.place) return b.base;
    // This is where the ship sets out, not where it has sailed to since.
    if (t.kind == Plan::TaskKind::Ship && !t.shipPath.empty())
        return {t.shipPath.front().first, world.seaLevel, t.shipPath.front().second};
    return {};
}

// How tall the world object a crash task flies into stands above its base.
float TopOf(const Plan::Task& t, const WorldLayout& world) {
    for (const auto& g : world.targets)
        if (t.kind == Plan::TaskKind::Target && g.name == t.place) return WorldMeshes::TargetSize(g.kind).y;
    for (const auto& b : world.buildings)
        if (t.kind == Plan::TaskKind::Building && b.name == t.place) return b.size.y;
    return 0;
}

// Needs t.cutscene to be set, which Build checks before the call.
Entity* CutScene(Entity& parent, int number, const Plan::Task& t, const WorldLayout& world) {
    Entity* cut = Entity::Create(fmt::format("CutScene{}", number), &parent);
    cut->SetActive(false);
    const Plan::CutScene& c = *t.cutscene;
    Vector3 at = GoalPoint(t, world);
    // Only a landing has a heading to turn the view by; for other goals the default offsets lie
    // along the world axes.
    Quaternion facing = Quaternion::Euler(0, t.kind == Plan::TaskKind::Land ? t.landingHeading : 0, 0);
    // By default from beside and behind the goal, high enough to see the plane on the runway.
    Vector3 from = c.from.value_or(at + facing * Vector3{280, 120, -320});
    // With a landing heading of 90 and the goal at the origin, the camera stands at (-320, 120,
    // -280) and looks at (250, 10, 0), down the runway.
    Vector3 look = c.lookAt.value_or(at + facing * Vector3{0, 10, 250});
    Entity* view = Entity::Create("Camera", cut);
    view->transform().SetPosition(from);
    // Turned only after it is placed, since the direction depends on where the camera stands.
    view->transform().LookAt(look);
    auto* cam = view->AddComponent<Camera>();
    // Draws after cameras of lower depth, and so over them.
    cam->depth = 1;
    cam->nearClipPlane = 1;
    cam->farClipPlane = 32000;
    // The caption is a child of the cutscene and so shows and hides with it.
    GameplayUi::Caption(cut, c.caption);
    return cut;
}

// Rings belong to the level and not to a task, so they do not come and go as tasks change.
void Rings(Entity& level, const Plan::Level& l) {
    if (l.rings.empty()) return;
    Entity* rings = Entity::Create("Rings", &level);
    auto chime = ClipSynth::Get("ring_chime");
    for (std::size_t i = 0; i < l.rings.size(); ++i)
        CourseMarks::Ring(*rings, i + 1, l.rings[i].at, l.rings[i].heading, Kit::Get().ringGlow, chime);
}

// Serves the level and single tasks alike. Both kinds write to the same clock text and share the
// same failed panel.
Timer* Clock(Entity& e, float seconds, const LevelBuilder::Scene& scene) {
    auto* t = e.AddComponent<Timer>();
    t->levelTime = seconds;
    t->timeText = scene.clockText;
    t->levelFailed = scene.levelFailed;
    return t;
}

}  // namespace

// Finds a standing world entity and makes nothing. Null means there is no world, the task is of
// another kind, or the name is unknown.
Entity* LevelBuilder::WorldObject(const Plan::Task& task, const Scene& scene) {
    if (!scene.worldRoot || !scene.world) return nullptr;
    if (task.kind == Plan::TaskKind::Target) return scene.worldRoot->FindChild("Targets/" + task.place);
    // A building's path includes its town, which the task does not name, so the layout is searched
    // for it first.
    if (task.kind == Plan::TaskKind::Building)
        for (const auto& b : scene.world->buildings)
            if (b.name == task.place) return scene.worldRoot->FindChild("Towns/" + b.town + "/" + b.name);
    return nullptr;
}

// An unknown start runway gives the origin, raised by the ride height; StartRotation then gives
// heading 0 to match.
Vector3 LevelBuilder::StartPosition(const Plan::Level& level, const WorldLayout& world, float rideHeight) {
    const WorldLayout::Runway* r = RunwayNamed(world, level.start);
    return r ? r->StartPoint() + Vector3{0, rideHeight, 0} : Vector3{0, rideHeight, 0};
}

Quaternion LevelBuilder::StartRotation(const Plan::Level& level, const WorldLayout& world) {
    const WorldLayout::Runway* r = RunwayNamed(world, level.start);
    return Quaternion::Euler(0, r ? r->heading : 0, 0);
}

Entity* LevelBuilder::Build(const Plan::Level& l, int number, const Scene& scene, Entity* parent) {
    Entity* level = Entity::Create(fmt::format("Level{}", number), parent);
    // Inactive from the start: nothing of it wakes until the bootstrap shows it.
    level->SetActive(false);
    auto* script = level->AddComponent<Level>();
    auto* tower = level->AddComponent<ControlTower>();
    tower->text = scene.towerText;
    for (const LevelPlan::TowerLine& line : l.tower) tower->instText.push_back({line.text, line.time, line.hideDelay});
    if (l.clock > 0) Clock(*level, l.clock, scene);
    if (l.FirstClock() > 0) level->AddComponent<LevelClock>();

    Entity* tasks = Entity::Create("Tasks", level);
    Entity* cutScenes = nullptr;
    // Only the direction of the first route depends on this, and headings ignore height, so the
    // ride height is 0.
    Vector3 from = scene.world ? StartPosition(l, *scene.world, 0) : Vector3{};
    for (std::size_t k = 0; k < l.tasks.size(); ++k) {
        const Plan::Task& t = l.tasks[k];
        Entity* task = Entity::Create(fmt::format("Task{}", k + 1), tasks);
        // Keeps the task's goal, triggers and clock asleep until the task is switched on.
        task->SetActive(false);
        script->tasks.push_back(task);
        script->taskTexts.push_back(t.text);
        if (t.clock > 0) Clock(*task, t.clock, scene);

        Entity* goal = nullptr;
        if (scene.world) {
            switch (t.kind) {
                case Plan::TaskKind::Land: goal = LandingGoal(*task, t, *scene.world); break;
                case Plan::TaskKind::Ship: goal = ShipGoal(*task, t, *scene.world); break;
                case Plan::TaskKind::Target:
                case Plan::TaskKind::Building:
                    goal = WorldObject(t, scene);
                    // A missing object is logged and the build goes on; the route then gets a null
                    // target.
                    if (!goal) Log::Error("Level{}: task {} has no world object \"{}\"", number, k + 1, t.place);
                    // The beacon hangs on the world object and not on the level, so switching the
                    // level off does not hide it. It stands on the object's top.
                    if (goal && scene.beacons) Beacon(*goal, {0, TopOf(t, *scene.world), 0});
                    break;
            }
        }
        if (!t.route.empty()) CourseMarks::Route(*task, t.route, from, goal);
        Calls(*task, t);

        if (t.cutscene) {
            if (!cutScenes) cutScenes = Entity::Create("CutScenes", level);
            // Cutscene k plays after task k, so earlier tasks without one keep an empty place.
            while (script->cutScenes.size() < k) {
                script->cutScenes.push_back(nullptr);
                script->cutSceneTime.push_back(0);
            }
            // If only the third task has a cutscene, k is 2: two empty places go in first and this
            // lands at index 2. Nothing is added after the last cutscene, so the lists can be
            // shorter than the task list. The call reads the layout, so a plan with cutscenes
            // needs a world.
            script->cutScenes.push_back(CutScene(*cutScenes, static_cast<int>(k + 1), t, *scene.world));
            script->cutSceneTime.push_back(t.cutscene->time);
        }
        // Moved on last, because the route above still needs the previous goal's point.
        if (scene.world) from = GoalPoint(t, *scene.world);
    }
    Rings(*level, l);
    return level;
}

}  // namespace sky

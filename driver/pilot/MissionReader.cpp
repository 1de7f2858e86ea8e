/*
 * Works out from the live scene what the mission wants next, whether it has ended and where the
 * runways lie. Current reads either a GameplayControl scene, through MissionGoalNow, or a Level,
 * whose active task is searched for checkpoints, the radar's mark, landing zones, buildings and
 * tagged targets, in that order. What it finds goes through Make, which turns an entity into a
 * Goal with a point and a box. Goals and outcomes are read afresh on each call; the runway list is
 * scanned once and kept, since lookups return pointers into it.
 */
#include "driver/pilot/MissionReader.hpp"

#include <cmath>
#include <limits>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/aircraft/DestroyBuilding.hpp"
#include "game/level/CheckPointsManager.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/level/MissionGoal.hpp"
#include "game/level/RingScript.hpp"
#include "game/level/Level.hpp"
#include "game/level/Task_Complete.hpp"
#include "game/level/taskComplete.hpp"
#include "services/RadarMap.hpp"

namespace sky::driver {
namespace {

// Drops the height, so distances and directions are measured over the ground.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Accepts null, so optional references can be passed in untested.
bool Shown(const Entity* e) { return e && e->activeInHierarchy(); }

// The middle of what can be touched: the box's centre when it has one.
Vector3 MiddleOf(const Entity& e) {
    // The box's centre is in the entity's own space and has to be turned into world space.
    if (const BoxCollider* box = e.GetComponent<BoxCollider>()) return e.transform().TransformPoint(box->center);
    return e.transform().position();
}

// The box fields are set only when the entity itself has a BoxCollider; otherwise they keep their
// defaults.
Goal Make(Goal::Kind kind, Entity& e, std::string what) {
    Goal g;
    g.kind = kind;
    g.point = MiddleOf(e);
    g.entity = &e;
    g.what = std::move(what);
    if (const BoxCollider* box = e.GetComponent<BoxCollider>()) {
        Vector3 s = e.transform().lossyScale();
        // Half extents along the box's own axes, scaled but not rotated: size (10, 2, 20) at scale
        // (2, 1, 1) gives (10, 1, 10).
        g.halfSize = Vector3{box->size.x * s.x, box->size.y * s.y, box->size.z * s.z} * 0.5f;
        g.zoneForward = e.transform().forward();
    }
    return g;
}

// What flying into, or settling in, this entity means.
Goal Classify(Entity& e) {
    // The order decides: an entity with a landing zone in it is a landing even if it is tagged
    // "Target". The goal is set on the zone's entity, which may be a child of the marked one.
    if (auto* zone = e.GetComponentInChildren<Task_Complete>())
        return Make(Goal::Kind::Land, zone->entity(), "landing zone " + zone->entity().name);
    if (auto* zone = e.GetComponentInChildren<taskComplete>())
        return Make(Goal::Kind::Land, zone->entity(), "landing zone " + zone->entity().name);
    if (e.CompareTag("Target")) return Make(Goal::Kind::Hit, e, "target " + e.name);
    if (auto* building = e.GetComponentInChildren<DestroyBuilding>())
        return Make(Goal::Kind::Hit, building->entity(), "building " + building->entity().name);
    // Looks one level down only, unlike TargetIn, which searches the whole tree.
    for (Entity* c : e.children())
        if (Shown(c) && c->CompareTag("Target")) return Make(Goal::Kind::Hit, *c, "target " + c->name);
    return Make(Goal::Kind::Pass, e, "marker " + e.name);
}

Entity* CurrentTask() {
    Level* level = Level::instance;
    // The count serves as an index, and one below zero or past the last task means there is no
    // current task.
    if (!level || level->taskCount < 0 || level->taskCount >= static_cast<int>(level->tasks.size())) return nullptr;
    Entity* task = level->tasks[static_cast<std::size_t>(level->taskCount)];
    return Shown(task) ? task : nullptr;
}

// A null scope widens the search to the whole scene. There is no Shown test here; callers get what
// the engine's lookups return.
template <class T>
std::vector<T*> ShownIn(Entity* scope) {
    std::vector<T*> out;
    if (scope) {
        for (T* t : scope->GetComponentsInChildren<T>()) out.push_back(t);
    } else {
        for (T* t : Entity::FindAllByType<T>()) out.push_back(t);
    }
    return out;
}

// Entities tagged "Target" below the task (a whole world of them stands
// around, but only the task's own are the mission's).
Entity* TargetIn(Entity& scope) {
    // Depth first, and a hidden child is skipped with everything below it. The scope itself is not
    // tested for being shown.
    if (scope.CompareTag("Target")) return &scope;
    for (Entity* c : scope.children())
        if (Shown(c))
            if (Entity* t = TargetIn(*c)) return t;
    return nullptr;
}

}  // namespace

// Signed distance from the centre: positive ahead in the direction of `along`, negative behind. It
// relies on `along` having length 1.
float RunwayView::Along(Vector3 p) const { return Vector3::Dot(Flat(p - centre), along); }

float RunwayView::Across(Vector3 p) const {
    // `along` turned a quarter to the right on the ground: (0, 0, 1) gives (1, 0, 0).
    const Vector3 right{along.z, 0, -along.x};
    return Vector3::Dot(Flat(p - centre), right);
}

bool RunwayView::Covers(Vector3 p, float margin) const {
    // The margin is added at each end and side, so a length of 1000 with margin 40 reaches 540
    // from the centre. Height plays no part.
    return std::fabs(Along(p)) <= length * 0.5f + margin && std::fabs(Across(p)) <= width * 0.5f + margin;
}

const std::vector<RunwayView>& MissionReader::Runways() {
    // An empty result is kept too, so a scene without runways is not searched again while the flag
    // stays set.
    if (scanned_) return runways_;
    scanned_ = true;
    runways_.clear();
    // A runway is a "Floor" box beside its airport's volume.
    for (Entity* floor : Entity::FindAllWithTag("Floor")) {
        const BoxCollider* box = floor->GetComponent<BoxCollider>();
        Entity* airport = floor->parent();
        // The box gives the measurements and the parent gives the name, so a floor lacking either
        // is left out.
        if (!box || !airport || floor->name != "Runway") continue;
        RunwayView r;
        r.name = airport->name;
        if (Entity* volume = airport->FindChild("Volume")) r.tag = volume->tag;
        const Transform& t = floor->transform();
        // Half the box's height is added to reach its top face, where wheels touch, instead of its
        // middle.
        r.centre = t.TransformPoint(box->center + Vector3{0, box->size.y * 0.5f, 0});
        r.along = Flat(t.forward()).normalized();
        r.length = box->size.z;
        r.width = box->size.x;
        runways_.push_back(r);
    }
    return runways_;
}

// Null only when there are no runways at all.
const RunwayView* MissionReader::RunwayNear(Vector3 p) {
    const RunwayView* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const RunwayView& r : Runways()) {
        // Being on or within 40 of a runway beats a nearer centre: 900 along a runway 2000 long
        // still picks it over a strip whose centre is 500 away.
        if (r.Covers(p, 40)) return &r;
        float d = Flat(p - r.centre).magnitude();
        if (d < bestDistance) bestDistance = d, best = &r;
    }
    return best;
}

// Matches the airport's name or its volume's tag; the first in scan order wins.
const RunwayView* MissionReader::RunwayNamed(const std::string& name) {
    for (const RunwayView& r : Runways())
        if (r.name == name || r.tag == name) return &r;
    return nullptr;
}

bool MissionReader::InLevel() const { return GamePlayManager::instance && Level::instance; }

bool MissionReader::InMission() const { return Entity::FindByType<GameplayControl>() != nullptr; }

MissionReader::Outcome MissionReader::MissionOutcome() const {
    const GameplayControl* control = Entity::FindByType<GameplayControl>();
    if (!control) return Outcome::Playing;
    // Completion is asked first, so it wins if both flags are set.
    if (control->levelClear) return Outcome::Complete;
    if (control->gameOver) return Outcome::Failed;
    return Outcome::Playing;
}

// A mission reads as its player sees it: the next checkpoint, then the red
// rings in the order they stand, then the man to rescue. With none of them
// left the destination runway is the goal (the pilot's free landing).
static Goal MissionGoalNow() {
    // The first checkpoint still shown in list order is the next one; empty slots are skipped.
    for (CheckPointsManager* route : Entity::FindAllByType<CheckPointsManager>())
        for (Transform* cp : route->checkPoints)
            if (cp && Shown(&cp->entity())) return Make(Goal::Kind::Pass, cp->entity(), "checkpoint " + cp->entity().name);
    for (RingScript* ring : Entity::FindAllByType<RingScript>())
        if (Shown(&ring->entity())) return Make(Goal::Kind::Pass, ring->entity(), "ring " + ring->entity().name);
    if (const MissionGoal* goal = Entity::FindByType<MissionGoal>(); goal && goal->rescuePoint)
        return Make(Goal::Kind::Pass, goal->rescuePoint->entity(), "rescue " + goal->rescuePoint->entity().name);
    return {};
}

Goal MissionReader::Current() {
    // A Level takes precedence when both setups are present.
    if (!InLevel() && InMission()) return MissionGoalNow();
    // In a level, a missing task does not end the search: the route lookup then covers the whole
    // scene and the radar's mark can still give a goal.
    Entity* task = CurrentTask();
    if (!task && !InLevel()) return {};

    // The route first: only its next checkpoint shows, and the radar points there.
    for (CheckPointsManager* route : ShownIn<CheckPointsManager>(task))
        for (Transform* cp : route->checkPoints)
            if (cp && Shown(&cp->entity())) return Make(Goal::Kind::Pass, cp->entity(), "checkpoint " + cp->entity().name);

    // Then whatever the radar marks (a route's target once its checkpoints are flown).
    if (Transform* marked = RadarMap::objective(); marked && Shown(&marked->entity())) {
        Goal g = Classify(marked->entity());
        // With a task, a mark that reads as a plain marker is passed over, so the task's own zones
        // and targets below get their turn. Without one, the marker is the best there is.
        if (g.kind != Goal::Kind::Pass || !task) return g;
    }

    if (!task) return {};
    // The two zone types use their flags in opposite senses: this one counts while isOnce is
    // false, the next while isCalled is true.
    for (Task_Complete* zone : ShownIn<Task_Complete>(task))
        if (!zone->isOnce) return Make(Goal::Kind::Land, zone->entity(), "landing zone " + zone->entity().name);
    for (taskComplete* zone : ShownIn<taskComplete>(task))
        if (zone->isCalled) return Make(Goal::Kind::Land, zone->entity(), "landing zone " + zone->entity().name);
    // The loop only picks the first building, if there is one.
    for (DestroyBuilding* b : ShownIn<DestroyBuilding>(task)) return Make(Goal::Kind::Hit, b->entity(), "building " + b->entity().name);
    if (Entity* t = TargetIn(*task)) return Make(Goal::Kind::Hit, *t, "target " + t->name);
    return {};
}

MissionReader::Outcome MissionReader::LevelOutcome() const {
    const GamePlayReferences* refs = GamePlayReferences::Instance;
    if (!refs) return Outcome::Playing;
    // Either completion panel counts, and both come before the failure panel.
    if (Shown(refs->levelComplete) || Shown(refs->lastLevelComplete)) return Outcome::Complete;
    if (Shown(refs->levelFailed)) return Outcome::Failed;
    return Outcome::Playing;
}

Entity* MissionReader::StoryOk() const {
    const GamePlayReferences* refs = GamePlayReferences::Instance;
    // The panel and its button must both be showing, so a result that isn't null is a button on
    // screen.
    if (!refs || !Shown(refs->storyPanel) || !Shown(refs->okButton)) return nullptr;
    return refs->okButton;
}

}  // namespace sky::driver

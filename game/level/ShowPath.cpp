/*
 * Start fixes the line's target and takes its moving source; Update then queries NavMesh at
 * intervals and hands the corners to the line renderer.
 */
#include "game/level/ShowPath.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/gfx/LineRenderer.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/Level.hpp"
#include "game/level/NavMesh.hpp"

namespace sky {

void ShowPath::Start() {
    path = NavMeshPath{};
    if (GamePlayReferences::Instance && GamePlayReferences::Instance->Player)
        source = &GamePlayReferences::Instance->Player->transform();
    // The target is where the first task stood at start, even after later tasks take over.
    if (Level::instance && !Level::instance->tasks.empty() && Level::instance->tasks.front())
        target = Level::instance->tasks.front()->transform().position();
    line = GetComponent<LineRenderer>();
}

void ShowPath::Update() {
    ElapsedTime += Time::deltaTime;
    if (ElapsedTime < TimeToUpdatePath) return;
    // Cleared before the source check, so a missing source is tried again only after another full
    // interval.
    ElapsedTime = 0;
    Transform* from = source.get();
    if (!from) return;
    // A failed query leaves the previously drawn line in place.
    if (NavMesh::CalculatePath(from->position(), target, NavMesh::AllAreas, path) && line)
        line->SetPositions(path.corners);
}

}  // namespace sky

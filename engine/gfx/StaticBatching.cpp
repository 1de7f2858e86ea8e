/*
 * Merges static meshes below a root in two passes. The first sorts eligible renderers into groups
 * whose members agree in material, shadow flags, layer and cell; the second bakes each group of
 * two or more into a new mesh under the root and disables the originals. The first pass ends
 * before children are added, so new batches never join the call that made them.
 */
#include "engine/gfx/StaticBatching.hpp"

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/gfx/MeshRenderer.hpp"

namespace sky {
namespace {

struct Group {
    std::tuple<const Material*, bool, bool, int, long, long> key;
    std::vector<MeshRenderer*> members;
};

}  // namespace

int StaticBatching::Combine(Entity& root) { return Combine(root, 0); }

int StaticBatching::Combine(Entity& root, float cellSize) {
    std::vector<Group> groups;  // in the order first met, so the result is the same every run
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->mesh || !r->mesh->isStatic || r->mesh->vertexCount() == 0 ||
            !r->sharedMaterial || r->HasPropertyBlock())
            continue;
        long cx = 0, cz = 0;
        if (cellSize > 0) {
            Vector3 c = r->bounds().center;
            // floor keeps cells equal in size across zero: with cells of 10, x = -3 falls in cell
            // -1 and x = 3 in cell 0, while a plain cast would put both in 0.
            cx = static_cast<long>(std::floor(c.x / cellSize));
            cz = static_cast<long>(std::floor(c.z / cellSize));
        }
        auto key = std::make_tuple(static_cast<const Material*>(r->sharedMaterial.get()), r->castShadows,
                                   r->receiveShadows, r->entity().layer, cx, cz);
        Group* g = nullptr;
        for (Group& existing : groups)
            if (existing.key == key) g = &existing;
        if (!g) g = &groups.emplace_back(Group{key, {}});
        g->members.push_back(r);
    }

    // Vertices go into the root's frame, so the batch still moves with the root.
    Matrix4x4 toRoot = Matrix4x4::LocalToWorld(root.transform()).inverse();
    int made = 0;
    for (Group& g : groups) {
        // A lone renderer gains nothing from a copy, so it stays enabled as it is.
        if (g.members.size() < 2) continue;
        std::vector<MeshBuilder::Part> parts;
        parts.reserve(g.members.size());
        // Read right to left: mesh space to world, then world to root space.
        for (MeshRenderer* r : g.members) parts.push_back({r->mesh.get(), toRoot * r->localToWorldMatrix(), Color::white()});
        auto mesh = std::make_shared<Mesh>(MeshBuilder::Merge(parts));
        MeshRenderer* first = g.members.front();
        mesh->name = "Combined " + first->sharedMaterial->name;
        mesh->isStatic = true;

        Entity* e = Entity::Create(mesh->name, &root);
        e->layer = first->entity().layer;
        auto* combined = e->AddComponent<MeshRenderer>();
        combined->mesh = mesh;
        combined->sharedMaterial = first->sharedMaterial;
        combined->castShadows = first->castShadows;
        combined->receiveShadows = first->receiveShadows;
        // A later Combine skips these for as long as they stay disabled.
        for (MeshRenderer* r : g.members) r->SetEnabled(false);
        ++made;
    }
    return made;
}

}  // namespace sky

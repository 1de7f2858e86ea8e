/*
 * Keeps one list of pointers per kind of drawable component and turns the mesh renderers into draw
 * batches for a camera. Each listed component stores its registry and its index in a slot, which
 * Insert, Erase and Orphan must keep in step with the lists. CollectBatches filters through
 * CollectVisible, then groups by mesh and material. OnLateFrame steps the particle systems that
 * are still registered when their turn comes.
 */
#include "engine/gfx/RenderRegistry.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/LineRenderer.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/ParticleSystem.hpp"

namespace sky {

RenderRegistry::~RenderRegistry() {
    // Components that outlive the registry (engine teardown) must not call
    // back into it.
    Orphan(meshRenderers_);
    Orphan(cameras_);
    Orphan(lights_);
    Orphan(particleSystems_);
    Orphan(lineRenderers_);
}

RenderRegistry& RenderRegistry::Get() { return Engine::Current().System<RenderRegistry>(); }

RenderRegistry* RenderRegistry::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<RenderRegistry>() : nullptr;
}

template <class T>
void RenderRegistry::Insert(std::vector<T*>& list, T& c) {
    // Adding twice changes nothing; a component listed elsewhere leaves that registry first, since
    // its slot can describe only one place.
    if (c.slot_.registry == this) return;
    if (c.slot_.registry) c.slot_.registry->Remove(c);
    c.slot_ = {this, list.size()};
    list.push_back(&c);
}

// Removing B from A, B, C, D gives A, C, D with the later indices rewritten when order is kept, or
// A, D, C with just D renumbered otherwise. A component not listed here is left alone.
template <class T>
void RenderRegistry::Erase(std::vector<T*>& list, T& c, bool keepOrder) {
    if (c.slot_.registry != this) return;
    std::size_t i = c.slot_.index;
    if (keepOrder) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        for (std::size_t k = i; k < list.size(); ++k) list[k]->slot_.index = k;
    } else {
        list[i] = list.back();
        list[i]->slot_.index = i;
        list.pop_back();
    }
    // Cleared last, because when c is the final entry the swap above writes c's own slot.
    c.slot_ = {};
}

template <class T>
void RenderRegistry::Orphan(std::vector<T*>& list) {
    for (T* c : list) c->slot_ = {};
    list.clear();
}

void RenderRegistry::Add(MeshRenderer& c) { Insert(meshRenderers_, c); }
void RenderRegistry::Remove(MeshRenderer& c) { Erase(meshRenderers_, c, false); }
// "The first enabled camera" must stay first: cameras keep their order.
void RenderRegistry::Add(Camera& c) { Insert(cameras_, c); }
void RenderRegistry::Remove(Camera& c) { Erase(cameras_, c, true); }
void RenderRegistry::Add(Light& c) { Insert(lights_, c); }
void RenderRegistry::Remove(Light& c) { Erase(lights_, c, true); }
void RenderRegistry::Add(ParticleSystem& c) { Insert(particleSystems_, c); }
void RenderRegistry::Remove(ParticleSystem& c) { Erase(particleSystems_, c, false); }
void RenderRegistry::Add(LineRenderer& c) { Insert(lineRenderers_, c); }
void RenderRegistry::Remove(LineRenderer& c) { Erase(lineRenderers_, c, false); }

void RenderRegistry::CollectVisible(const Camera& camera, std::vector<MeshRenderer*>& out) const {
    out.clear();
    Camera::Frustum frustum = camera.CalculateFrustum();
    for (MeshRenderer* r : meshRenderers_) {
        if (!r->mesh || r->mesh->vertexCount() == 0) continue;
        if (!camera.SeesLayer(r->entity().layer)) continue;
        if (frustum.Intersects(r->bounds())) out.push_back(r);
    }
}

void RenderRegistry::CollectBatches(const Camera& camera, std::vector<Batch>& out) const {
    out.clear();
    // visible_ is scratch space shared by calls, so its contents last only until the next one.
    CollectVisible(camera, visible_);
    struct PairHash {
        std::size_t operator()(const std::pair<const Mesh*, const Material*>& k) const {
            return std::hash<const void*>{}(k.first) * 31u ^ std::hash<const void*>{}(k.second);
        }
    };
    // Maps to a position in out rather than a pointer, which a growing vector would invalidate.
    std::unordered_map<std::pair<const Mesh*, const Material*>, std::size_t, PairHash> opaque;
    std::vector<std::pair<float, MeshRenderer*>> transparent;
    Vector3 eye = camera.transform().position();
    for (MeshRenderer* r : visible_) {
        const Material* m = r->sharedMaterial.get();
        if (m && m->transparent) {
            // Squared distance sorts the same as distance and saves the root.
            transparent.emplace_back((r->bounds().center - eye).sqrMagnitude(), r);
            continue;
        }
        if (r->HasPropertyBlock() || (m && !m->enableInstancing)) {
            out.push_back({r->mesh.get(), m, {r}});
            continue;
        }
        // The index is the place a new batch will take, counting the single batches already
        // pushed: with A at 0 and a single at 1, B gets 2, and a later A still joins 0.
        auto [it, fresh] = opaque.try_emplace({r->mesh.get(), m}, out.size());
        if (fresh) out.push_back({r->mesh.get(), m, {}});
        out[it->second].renderers.push_back(r);
    }
    // Stable, so renderers at equal distance keep their order from visible_.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [distance, r] : transparent) out.push_back({r->mesh.get(), r->sharedMaterial.get(), {r}});
}

void RenderRegistry::OnLateFrame() {
    // A trigger handler may switch systems off (or on) mid-walk: walk a copy
    // and skip those that left.
    stepping_ = particleSystems_;
    for (ParticleSystem* ps : stepping_) {
        if (ps->slot_.registry != this) continue;
        ps->Simulate(ps->main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
}

}  // namespace sky

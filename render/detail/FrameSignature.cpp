/*
 * Folds the state the world pass depends on into one 64-bit hash, so that two frames can be
 * compared by a single number. AddWorld walks cameras, sky and fog settings, then the registry's
 * meshes, lights, particles and lines, feeding each value through Add. Order counts: the same
 * objects listed in another order give another value. Pointers go in as addresses, so a value
 * means something only within one run, and the hash carries on from call to call, so each frame
 * needs a fresh object.
 */
#include "render/detail/FrameSignature.hpp"

#include <cstring>

#include "engine/core/Entity.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/LineRenderer.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/Mesh.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "engine/gfx/RenderRegistry.hpp"
#include "engine/gfx/RenderSettings.hpp"

namespace sky::detail {
namespace {

// The properties whose shaders move with the game's clock: swells, and
// animated height fog.
bool MovesWithTime(const PropertyTable& t) {
    // The ids are looked up once, on the first call, and kept for the rest of the run.
    static const int waveHeight = PropertyTable::ToID("_WaveHeight");
    static const int animation = PropertyTable::ToID("_ANIMATION");
    return t.GetFloat(waveHeight) > 0 || t.GetFloat(animation) > 0.5f;
}

// The id goes in ahead of the value, so that the same number set on a different property changes
// the hash.
void AddTable(FrameSignature& s, const PropertyTable& t) {
    for (const PropertyTable::FloatEntry& f : t.floats()) {
        s.Add(f.id);
        s.Add(f.value);
    }
    for (const PropertyTable::ColorEntry& c : t.colors()) {
        s.Add(c.id);
        s.Add(c.value);
    }
}

}  // namespace

void FrameSignature::Add(const void* data, std::size_t bytes) {
    // FNV-1a style: quick, and a collision would only cost one frame not redrawn.
    // Eight bytes a step: the interface alone is a few hundred kilobytes.
    const auto* p = static_cast<const unsigned char*>(data);
    // A 12-byte value takes one eight-byte step and four single-byte ones. The copy through memcpy
    // lets the data start at any alignment.
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        hash_ ^= word;
        hash_ *= 1099511628211ull;
    }
    for (; i < bytes; ++i) {
        hash_ ^= p[i];
        hash_ *= 1099511628211ull;
    }
}

void FrameSignature::AddWorld(const std::vector<Camera*>& cameras, float time) {
    for (const Camera* c : cameras) {
        // This hashes the pointer itself, to tell which camera it is; the fields that follow cover
        // what it sees.
        Add(c);
        Add(c->worldToCameraMatrix().m);
        Add(c->fieldOfView);
        Add(c->nearClipPlane);
        Add(c->farClipPlane);
        Add(c->clearFlags);
        Add(c->backgroundColor);
        Add(c->rect);
        Add(c->cullingMask);
    }
    Add(RenderSettings::skybox.get());
    if (RenderSettings::skybox) AddTable(*this, RenderSettings::skybox->properties());
    Add(RenderSettings::ambientLight);
    Add(RenderSettings::ambientIntensity);
    Add(RenderSettings::fog);
    Add(RenderSettings::fogMode);
    Add(RenderSettings::fogColor);
    Add(RenderSettings::fogDensity);
    Add(RenderSettings::fogStartDistance);
    Add(RenderSettings::fogEndDistance);
    Add(RenderSettings::heightFog);
    Add(RenderSettings::heightFogBase);
    Add(RenderSettings::heightFogTop);
    Add(RenderSettings::heightFogDensity);

    RenderRegistry* registry = RenderRegistry::Find();
    // Without a registry there is nothing to draw but the background, so cameras and settings
    // alone make up the hash.
    if (!registry) return;
    bool timed = false;
    for (const MeshRenderer* r : registry->meshRenderers()) {
        Add(r);
        Add(r->entity().layer);
        Add(r->localToWorldMatrix().m);
        Add(r->mesh.get());
        // The version stands in for the vertices, which are not read here: a mesh edited without
        // its version moving on would look unchanged.
        if (r->mesh) Add(r->mesh->version());
        const Material* m = r->sharedMaterial.get();
        Add(m);
        if (m) {
            Add(m->shading);
            Add(m->transparent);
            Add(m->doubleSided);
            AddTable(*this, m->properties());
            timed = timed || MovesWithTime(m->properties());
        }
        if (r->HasPropertyBlock()) {
            AddTable(*this, r->propertyBlock().properties());
            // A block can set a wave height or animation the shared material lacks, so it is
            // checked as well.
            timed = timed || MovesWithTime(r->propertyBlock().properties());
        }
    }
    // Added only when something moves with the clock; otherwise the advancing time would make
    // every frame differ and none could be skipped.
    if (timed) Add(time);
    for (const Light* l : registry->lights()) {
        Add(l);
        Add(l->type);
        Add(l->color);
        Add(l->intensity);
        Add(l->range);
        Add(l->transform().position());
        Add(l->direction());
    }
    for (const ParticleSystem* p : registry->particleSystems()) {
        Add(p);
        for (const ParticleSystem::Particle& q : p->particles()) {
            Add(q.position);
            Add(q.velocity);
            Add(q.size);
            Add(q.color);
        }
    }
    for (const LineRenderer* l : registry->lineRenderers()) {
        Add(l);
        Add(l->startWidth);
        Add(l->endWidth);
        Add(l->startColor);
        Add(l->endColor);
        Add(l->useWorldSpace);
        Add(l->loop);
        for (const Vector3& v : l->positions()) Add(v);
        // Points in world space do not depend on the transform, so moving the object matters only
        // for local ones.
        if (!l->useWorldSpace) {
            Add(l->transform().position());
            Add(l->transform().rotation());
            Add(l->transform().lossyScale());
        }
    }
}

}  // namespace sky::detail

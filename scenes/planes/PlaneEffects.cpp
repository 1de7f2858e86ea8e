/*
 * Builds the particle effects around a plane, in two different ways. Smoke, SurfaceSplash and
 * WaterSplash each hand back a named template whose function fills in a root entity when it is
 * run, while Blast builds its entities at once below a given plane. All four begin with OneShot,
 * which sets up a single burst, and then set life, speed, size and shape on the system it returns.
 */
#include "scenes/planes/PlaneEffects.hpp"

#include "engine/audio/AudioSource.hpp"
#include "game/core/ClipSynth.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/ParticleSystem.hpp"

namespace sky {
namespace {

// With the steady rate at zero, the burst of `count` is the only source of particles, and looping
// is off so it does not repeat. Size over lifetime is switched on here, so callers need set only
// its two multipliers. The reference returned is to the component just added to `e`.
ParticleSystem& OneShot(Entity& e, int count, float duration) {
    auto* ps = e.AddComponent<ParticleSystem>();
    ps->main.duration = duration;
    ps->main.looping = false;
    // World space leaves the particles where they were emitted; in local space they would be
    // carried along with a moving plane.
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, count, 1, 1}};
    ps->sizeOverLifetime.enabled = true;
    return *ps;
}

}  // namespace

Template PlaneEffects::Smoke() {
    return {"TyreSmoke", [](Entity& root) {
                ParticleSystem& ps = OneShot(root, 14, 1.5f);
                ps.main.startLifetime = {0.8f, 1.6f};
                ps.main.startSpeed = {1, 4};
                ps.main.startSize = {1.5f, 3};
                ps.main.startColor = Color{0.85f, 0.85f, 0.85f, 0.8f};
                ps.shape.shapeType = ParticleSystem::ShapeType::Sphere;
                ps.shape.radius = 0.6f;
                ps.sizeOverLifetime.startMultiplier = 1;
                // The multipliers scale the start size, so a puff that starts at 2 has swollen to
                // 6 by the end of its life.
                ps.sizeOverLifetime.endMultiplier = 3;
            }};
}

Template PlaneEffects::SurfaceSplash() {
    return {"SurfaceSplash", [](Entity& root) {
                // The same quarter turn that makes the wreck's smoke rise in Blast, so the spray
                // is thrown up from the surface.
                root.transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
                ParticleSystem& ps = OneShot(root, 60, 2);
                ps.main.startLifetime = {1, 2};
                ps.main.startSpeed = {12, 30};
                ps.main.startSize = {2, 5};
                ps.main.startColor = Color{0.9f, 0.95f, 1, 0.9f};
                ps.main.gravityModifier = 2;
                ps.shape.angle = 30;
                ps.shape.radius = 3;
                ps.sizeOverLifetime.startMultiplier = 1;
                // Drops shrink as they fall: one of size 5 ends at 1.5.
                ps.sizeOverLifetime.endMultiplier = 0.3f;
            }};
}

Template PlaneEffects::WaterSplash() {
    return {"WaterSplash", [](Entity& root) {
                root.transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
                ParticleSystem& ps = OneShot(root, 30, 2.5f);
                ps.main.startLifetime = {1.5f, 2.5f};
                ps.main.startSpeed = {2, 6};
                ps.main.startSize = {6, 12};
                ps.main.startColor = Color{0.8f, 0.9f, 0.95f, 0.7f};
                ps.shape.shapeType = ParticleSystem::ShapeType::Cone;
                ps.shape.angle = 80;
                ps.shape.radius = 6;
                // Unlike the surface splash this one spreads: a puff of size 10 starts at 6 and
                // ends at 20.
                ps.sizeOverLifetime.startMultiplier = 0.6f;
                ps.sizeOverLifetime.endMultiplier = 2;
            }};
}

// Speeds, particle sizes and radius of the fire scale with `size`: for 10 the speeds run from 6 to
// 20, the sizes from 2.5 to 6, and the radius is 2.
Entity* PlaneEffects::Blast(Entity& plane, float size) {
    Entity* blast = Entity::Create("Blast", &plane);
    ParticleSystem& fire = OneShot(*blast, 70, 3);
    fire.main.startLifetime = {0.6f, 1.6f};
    fire.main.startSpeed = {size * 0.6f, size * 2};
    fire.main.startSize = {size * 0.25f, size * 0.6f};
    fire.main.startColor = Color::Hex(0xffa030);
    fire.shape.shapeType = ParticleSystem::ShapeType::Sphere;
    fire.shape.radius = size * 0.2f;
    fire.sizeOverLifetime.startMultiplier = 1;
    fire.sizeOverLifetime.endMultiplier = 0.2f;

    // Black smoke that keeps rising from the wreck.
    Entity* smoke = Entity::Create("Smoke", blast);
    smoke->transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    // Set up without OneShot, because this smoke comes at a steady rate and not as one burst.
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->main.startLifetime = {2, 4};
    ps->main.startSpeed = {4, 10};
    ps->main.startSize = {size * 0.3f, size * 0.7f};
    ps->main.startColor = Color{0.15f, 0.14f, 0.13f, 0.8f};
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 10;
    ps->shape.angle = 15;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.startMultiplier = 0.5f;
    ps->sizeOverLifetime.endMultiplier = 2.5f;

    auto* boom = blast->AddComponent<AudioSource>();
    boom->clip = ClipSynth::Get("explosion");
    boom->playOnAwake = true;
    // Switched off last, once fire, smoke and sound are all in place, so the caller gets a
    // complete blast that only has to be activated.
    blast->SetActive(false);
    return blast;
}

}  // namespace sky

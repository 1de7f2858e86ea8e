/*
 * Lays out the rings and columns that a course is flown by, as entities under a parent the caller
 * owns. Route and Ring follow the same steps: create the entity, stand it up along a heading, give
 * it a trigger sphere and a mesh, then add the script that goes with it. The meshes and the
 * checkpoint material come from one shared set, while the caller picks the material of rings and
 * beacons.
 */
#include "scenes/gameplay/CourseMarks.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/level/CheckPoint.hpp"
#include "game/level/CheckPointsManager.hpp"
#include "game/level/RingScript.hpp"

namespace sky {
namespace {

// Meshes every course shares, made once.
struct Shapes {
    std::shared_ptr<Mesh> checkpoint =
        std::make_shared<Mesh>(MeshBuilder::Torus(CourseMarks::kCheckpointRadius, 5, 28, 6));
    std::shared_ptr<Mesh> ring =
        std::make_shared<Mesh>(MeshBuilder::Torus(CourseMarks::kRingRadius, 3.5f, 24, 6));
    std::shared_ptr<Mesh> beacon =
        std::make_shared<Mesh>(MeshBuilder::Cylinder(9, CourseMarks::kBeaconHeight, 10));
    std::shared_ptr<Material> checkpointGlow =
        CourseMarks::Glow("Checkpoint", Color::Hex(0x38e0ff), Color{0.1f, 0.45f, 0.55f, 1});

    static const Shapes& Get() {
        // Built on the first call and then kept, so a change made through any of these pointers
        // shows on all the marks that use them.
        static const Shapes shapes;
        return shapes;
    }
};

}  // namespace

std::shared_ptr<Material> CourseMarks::Glow(const char* name, Color color, Color emission,
                                            bool seeThrough) {
    auto m = std::make_shared<Material>(name, color);
    m->SetEmissionColor(emission);
    m->transparent = seeThrough;
    m->doubleSided = seeThrough;
    return m;
}

MeshRenderer* CourseMarks::Draw(Entity& e, const std::shared_ptr<Mesh>& mesh,
                                const std::shared_ptr<Material>& material) {
    auto* r = e.AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = material;
    r->castShadows = false;
    return r;
}

SphereCollider* CourseMarks::Trigger(Entity& e, float radius) {
    auto* s = e.AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = radius;
    return s;
}

Quaternion CourseMarks::Upright(float heading) {
    // The 90 degree pitch tips the mark's own y axis level, and the yaw then points it along the
    // heading.
    return Quaternion::Euler(90, heading, 0);
}

float CourseMarks::HeadingOf(Vector3 from, Vector3 to) {
    // Height plays no part. From the origin, (100, 0, 0) gives atan2(100, 0), which is 90 degrees,
    // and (0, 0, -100) gives 180. Two points straight above each other give 0.
    return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / 3.14159265f;
}

Entity* CourseMarks::Beacon(Entity& parent, Vector3 localBase,
                            const std::shared_ptr<Material>& material) {
    Entity* b = Entity::Create("Beacon", &parent);
    // The column is placed by its middle, so it goes up by half of 700: a base at y 20 puts the
    // middle at 370.
    b->transform().SetLocalPosition(localBase + Vector3{0, kBeaconHeight * 0.5f, 0});
    Draw(*b, Shapes::Get().beacon, material);
    return b;
}

Entity* CourseMarks::Route(Entity& parent, const std::vector<Vector3>& points, Vector3 from,
                           Entity* target) {
    const Shapes& shapes = Shapes::Get();
    Entity* route = Entity::Create("Route", &parent);
    auto* manager = route->AddComponent<CheckPointsManager>();
    manager->Target = target;
    // The first checkpoint has none before it, so it faces away from the caller's starting point.
    Vector3 last = from;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Entity* cp = Entity::Create(fmt::format("CheckPoint{}", i + 1), route);
        // Each ring faces the way from the last one, so it is flown straight through.
        cp->transform().SetPositionAndRotation(points[i], Upright(HeadingOf(last, points[i])));
        Trigger(*cp, kCheckpointReach);
        Draw(*cp, shapes.checkpoint, shapes.checkpointGlow);
        cp->AddComponent<CheckPoint>();
        // Pushed in the order of the points, which is the flying order the manager gets.
        manager->checkPoints.push_back(&cp->transform());
        last = points[i];
    }
    return route;
}

Entity* CourseMarks::Ring(Entity& rings, std::size_t number, Vector3 at, float heading,
                          const std::shared_ptr<Material>& material,
                          const std::shared_ptr<AudioClip>& chime) {
    Entity* r = Entity::Create(fmt::format("Ring{}", number), &rings);
    r->transform().SetPositionAndRotation(at, Upright(heading));
    Trigger(*r, kRingReach);
    Draw(*r, Shapes::Get().ring, material);
    r->AddComponent<AudioSource>();
    r->AddComponent<RingScript>()->ringSound = chime;
    return r;
}

}  // namespace sky

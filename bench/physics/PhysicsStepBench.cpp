#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/core/Core.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

// Listens to its zone the way a task zone or a ring would.
class ZoneCounter : public Component {
public:
    int inside = 0;
    float stay = 0;
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerStay(Collider&) override { stay += Time::deltaTime; }
    void OnTriggerExit(Collider&) override { --inside; }
};

// A level's worth of physics: rolling ground of 129 × 129 samples 4 units
// apart, 300 static colliders standing on it (buildings, poles, rocks), 60
// trigger zones, and one plane on four wheels driving a circle through some
// of the zones.
struct Level {
    TestWorld world;
    Entity* plane = nullptr;
    Rigidbody* body = nullptr;

    Level() {
        Log::SetQuiet(true);
        Entity* ground = world.Create("Ground");
        ground->tag = "Floor";
        auto* field = ground->AddComponent<HeightFieldCollider>();
        const int n = 129;
        std::vector<float> heights;
        heights.reserve(n * n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                heights.push_back(3 * std::sin(c * 0.05f) * std::cos(r * 0.06f) + 0.15f * std::sin(c * 0.7f + r * 0.3f));
        field->SetHeights(n, n, heights);
        field->cellSize = 4;
        field->origin = {-256, 0, -256};
        auto groundAt = [field](float x, float z) { return field->SampleHeight(x, z); };

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> spread(-240, 240);
        for (int i = 0; i < 300; ++i) {
            float x, z;
            do {  // keep the plane's circle clear
                x = spread(rng);
                z = spread(rng);
            } while (std::fabs(std::hypot(x, z) - 30) < 12);
            Entity* e = world.Create("Static");
            if (i % 3 == 0) {
                e->transform().SetPosition({x, groundAt(x, z) + 6, z});
                auto* b = e->AddComponent<BoxCollider>();
                b->size = {8, 12, 8};
            } else if (i % 3 == 1) {
                e->transform().SetPosition({x, groundAt(x, z) + 1, z});
                e->AddComponent<SphereCollider>()->radius = 1.5f;
            } else {
                e->transform().SetPosition({x, groundAt(x, z) + 3, z});
                auto* cap = e->AddComponent<CapsuleCollider>();
                cap->radius = 0.4f;
                cap->height = 6;
            }
        }
        for (int i = 0; i < 60; ++i) {
            float x, z;
            if (i < 12) {  // on the circle
                float a = static_cast<float>(i) * 2 * Mathf::PI / 12;
                x = 30 * std::cos(a);
                z = 30 * std::sin(a);
            } else {
                x = spread(rng);
                z = spread(rng);
            }
            Entity* e = world.Create("Zone");
            e->transform().SetPosition({x, groundAt(x, z) + 4, z});
            auto* b = e->AddComponent<BoxCollider>();
            b->size = {10, 8, 10};
            b->isTrigger = true;
            e->AddComponent<ZoneCounter>();
        }

        plane = world.Create("Plane");
        plane->tag = "Player";
        plane->transform().SetPosition({30, groundAt(30, 0) + 1.4f, 0});
        auto* hull = plane->AddComponent<BoxCollider>();
        hull->size = {2, 0.6f, 4};
        Entity* wings = world.Create("Wings", plane);
        wings->tag = "Body";
        wings->transform().SetLocalPosition({0, 0.6f, 0.4f});
        wings->AddComponent<BoxCollider>()->size = {9, 0.15f, 1.2f};
        body = plane->AddComponent<Rigidbody>();
        body->mass = 1000;
        body->drag = 0.3f;  // tops out near 9.5 units/s, well inside the tyres' grip on the circle
        const Vector3 mounts[4] = {{-1.2f, -0.5f, 1.4f}, {1.2f, -0.5f, 1.4f}, {-1.2f, -0.5f, -1.4f}, {1.2f, -0.5f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            Entity* e = world.Create("Wheel", plane);
            e->transform().SetLocalPosition(mounts[i]);
            auto* w = e->AddComponent<WheelCollider>();
            w->radius = 0.35f;
            w->suspensionDistance = 0.3f;
            w->spring = 60000;
            w->damper = 6000;
            if (i < 2) w->steerAngle = -5.3f;  // a left-hand circle of radius 30 round the origin
            else w->motorTorque = 500;
        }
        // Settle and get rolling before measuring.
        world.FixedSteps(200);
    }
};

// One physics step on its own: sync from transforms, wheels, the Bullet step,
// write-back, contact collection and hook dispatch.
void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    PhysicsWorld& physics = level.world.engine().System<PhysicsWorld>();
    for (auto _ : state) physics.OnFixedStep(Time::fixedDeltaTime);
    state.counters["speed"] = level.body->velocity().magnitude();
    state.counters["colliders"] = physics.colliderCount();
    state.counters["pairs"] = physics.contactPairCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The plane in fast low flight instead (150 units/s, gravity and rotation off,
// as the flight code flies it): each step also sweeps its path for walls.
void BM_PhysicsStepFastFlight(benchmark::State& state) {
    Level level;
    PhysicsWorld& physics = level.world.engine().System<PhysicsWorld>();
    level.body->useGravity = false;
    level.body->drag = 0;
    level.body->constraints = RigidbodyConstraints::FreezeRotation;
    Transform& t = level.plane->transform();
    t.SetPositionAndRotation({-200, 12, 60}, Quaternion::Euler(0, 90, 0));
    level.body->SetVelocity({150, 0, 0});
    for (auto _ : state) {
        if (t.position().x > 200) t.SetPosition({-200, 12, 60});
        physics.OnFixedStep(Time::fixedDeltaTime);
    }
    state.counters["speed"] = level.body->velocity().magnitude();
}
BENCHMARK(BM_PhysicsStepFastFlight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same inside a whole engine frame of exactly one fixed step.
void BM_PhysicsFrame(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.world.FixedSteps(1);
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A ray straight down onto the ground from a random spot, as a query from game code costs.
void BM_RaycastDown(benchmark::State& state) {
    Level level;
    PhysicsWorld& physics = level.world.engine().System<PhysicsWorld>();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> spread(-200, 200);
    RaycastHit hit;
    for (auto _ : state) {
        Vector3 from{spread(rng), 100, spread(rng)};
        benchmark::DoNotOptimize(physics.Raycast(from, Vector3::down(), 200, &hit, false));
    }
}
BENCHMARK(BM_RaycastDown)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

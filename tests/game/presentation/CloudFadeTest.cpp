#include "game/presentation/CloudFade.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// Two still particles inside a sphere trigger; moving the sphere away makes
// both leave it in the next step, one with 0.3 s to live, one with 5 s.
struct Bank {
    ParticleSystem* ps = nullptr;
    CloudFade* fade = nullptr;
    explicit Bank(TestWorld& w) {
        Entity* e = w.Create("Clouds");
        ps = e->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 0;
        ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
        ps->emission.enabled = false;
        ps->shape.enabled = false;
        ps->trigger.enabled = true;
        ps->trigger.shape = ParticleSystem::TriggerShape::Sphere;
        ps->trigger.radius = 50;
        fade = e->AddComponent<CloudFade>();
        fade->particleSystem = ps;
        fade->OnExitReaminingLifeTime = 1;
    }
    // Emits one particle with `life` seconds left.
    void Emit(TestWorld& w, float life) {
        ps->main.startLifetime = life + 1.0f / 60;  // one frame of age comes off before we look
        ps->Emit(1);
        w.Frame();
    }
    std::vector<float> Lives() const {
        std::vector<float> v;
        for (const auto& p : ps->particles()) v.push_back(p.remainingLifetime);
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST(CloudFade, CloudFade_CutsLongLivesOfParticlesLeavingTheTriggerAndKeepsShortOnes) {
    TestWorld world;
    Bank b(world);
    b.Emit(world, 0.3f);
    b.Emit(world, 5);
    ASSERT_EQ(b.ps->particleCount(), 2);
    b.ps->trigger.center = {0, 0, 1000};  // the plane moved on
    world.Frame();
    std::vector<float> lives = b.Lives();
    ASSERT_EQ(lives.size(), 2u);
    EXPECT_NEAR(lives[0], 0.3f - 2.0f / 60, 0.02f) << "shorter than the cap: left alone";
    EXPECT_NEAR(lives[1], 1.0f, 0.02f) << "5 s left drops to the cap";
    EXPECT_TRUE(world.log().Contains("enter"));
}

TEST(CloudFade, CloudFade_ParticlesThatStayInsideKeepTheirLife) {
    TestWorld world;
    Bank b(world);
    b.Emit(world, 5);
    world.Frames(10);
    ASSERT_EQ(b.ps->particleCount(), 1);
    EXPECT_GT(b.ps->particles().front().remainingLifetime, 4.5f);
}

// Shown, hidden and shown again: it listens once, not once per showing.
TEST(CloudFade, CloudFade_ListensOnceAcrossReEnabling) {
    TestWorld world;
    Bank b(world);
    b.fade->SetEnabled(false);
    b.fade->SetEnabled(true);
    b.Emit(world, 5);
    world.log().Clear();
    b.ps->trigger.center = {0, 0, 1000};
    world.Frame();
    EXPECT_EQ(world.log().Count("enter"), 1);
}

}  // namespace
}  // namespace sky

/*
 * Steps particle systems through a small test world and checks how many particles they emit, how
 * those move and die, and when trigger volumes report them. The fixture hands out a silent system
 * with simple motion; a test changes the settings it studies, advances time in fixed steps and
 * reads the particle list back. At the default speed of 1 a particle's z equals its age in
 * seconds, so a trigger crossing can be pinned to one frame. Settings must be in place before the
 * frame or Emit call meant to use them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

using Particle = ParticleSystem::Particle;

// Steps of 1/64 s add up without rounding, so counts can be exact.
constexpr double kStep = 1.0 / 64.0;

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system at the origin that emits nothing until told to, each particle
    // leaving straight along +z at 1 unit per second and living 100 s.
    ParticleSystem* MakeSystem(const char* name = "fx") {
        auto* ps = world.Create(name)->AddComponent<ParticleSystem>();
        // Outlasts the time stepped in these tests, so a count falls just where a test shortens
        // the lifetime, clears the system or kills particles.
        ps->main.startLifetime = 100;
        ps->main.startSpeed = 1;
        ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
        ps->emission.rateOverTime = 0;
        // With the shape off, particles start at the emitter's origin in one fixed direction, so
        // position is simply speed times age.
        ps->shape.enabled = false;
        return ps;
    }
    // The time scale is static and outlives the fixture: left at 0 by one test, it would freeze
    // the systems of the next.
    void TearDown() override { Time::timeScale = 1; }
    TestWorld world;
};

// Counts the frames its system reported crossings and what it saw.
class Probe : public Component {
public:
    ParticleSystem* ps = nullptr;
    int calls = 0;
    // Filled during the callback and kept here, so a test can still read them after later frames
    // have changed the system's own lists.
    std::vector<Particle> lastExit, lastEnter;
    // Set ps first, since both the registration and the callback go through it. Passing *this ties
    // the callback to this component: a disabled probe is not called, and a destroyed one is
    // dropped, which matters because the lambda captures this.
    void Listen() {
        ps->AddTriggerListener(*this, [this] {
            ++calls;
            ps->GetTriggerParticles(ParticleSystem::TriggerEvent::Exit, lastExit);
            ps->GetTriggerParticles(ParticleSystem::TriggerEvent::Enter, lastEnter);
        });
    }
};

}  // namespace

TEST_F(ParticleSystemTest, EmitsAtTheRateOverTimeAndFollowsChangesAtRunTime) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 10;
    // 64 steps of 1/64 s make exactly 1 s, so a rate of 10 gives 10 particles.
    world.Frames(64, kStep);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 10);
    world.Frames(64, kStep);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->emission.rateOverTime = 0;
    world.Frames(64, kStep);
    EXPECT_EQ(ps->particleCount(), 20);
    // 32 steps are 0.5 s, so a rate of 40 adds 20 to the 20 already out. The silent second before
    // must not have saved up any births.
    ps->emission.rateOverTime = 40;
    world.Frames(32, kStep);
    EXPECT_EQ(ps->particleCount(), 40);

    // At 60 frames a second the carry-over keeps the long-run rate.
    ParticleSystem* other = MakeSystem("sixty");
    other->emission.rateOverTime = 10;
    // 600 frames make 10 s and about 100 births. A frame is worth only 1/6 of a particle, so
    // dropping the fraction would emit nothing at all. 1/60 has no exact binary form, hence the
    // tolerance of one.
    world.Frames(600, 1.0 / 60.0);
    EXPECT_NEAR(other->particleCount(), 100, 1);
}

TEST_F(ParticleSystemTest, ParticlesBornWithinAFrameAreSpreadOverIt) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 8;
    ps->main.startSpeed = 4;
    world.Frame(0.25);  // two births, due at 0.125 s and 0.25 s
    ASSERT_EQ(ps->particleCount(), 2);
    // The first particle is already 0.125 s old when the frame ends, so at speed 4 it has moved
    // 0.5. The second is born right at the end and has not moved.
    EXPECT_NEAR(ps->particles()[0].position.z, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->particles()[1].position.z, 0.0f, 1e-5f);
    EXPECT_NEAR(ps->particles()[0].remainingLifetime, 100 - 0.125f, 1e-4f);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeEachCycle) {
    ParticleSystem* once = MakeSystem("once");
    once->main.duration = 1;
    // The four values are time, count, cycles and interval: 7 particles at 0.5 s, fired once in
    // each 1 s loop.
    once->emission.bursts = {{0.5f, 7, 1, 1}};
    ParticleSystem* repeat = MakeSystem("repeat");
    repeat->main.duration = 2;
    repeat->main.looping = false;
    // Three rounds of 3 particles, 0.25 s apart, fall at 0, 0.25 and 0.5 s.
    repeat->emission.bursts = {{0, 3, 3, 0.25f}};

    world.Frames(31, kStep);  // up to 0.484 s
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_EQ(repeat->particleCount(), 6);  // at 0 and 0.25
    // Now at 33/64 = 0.516 s, just past 0.5 s, where both the single burst and the third round are
    // due.
    world.Frames(2, kStep);
    EXPECT_EQ(once->particleCount(), 7);
    EXPECT_EQ(repeat->particleCount(), 9);
    // Now at 97/64 = 1.516 s. The looping system passed 0.5 s of its second cycle and adds 7 more,
    // while the other is still inside its 2 s run with its rounds used up.
    world.Frames(64, kStep);  // the looping system's second cycle
    EXPECT_EQ(once->particleCount(), 14);
    EXPECT_EQ(repeat->particleCount(), 9);

    // A burst larger than the cap stops at the cap.
    ParticleSystem* capped = MakeSystem("capped");
    capped->main.maxParticles = 5;
    capped->emission.bursts = {{0, 50}};
    world.Frame(kStep);
    EXPECT_EQ(capped->particleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesDieWhenTheirLifetimeRunsOut) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 1;
    ps->emission.bursts = {{0, 5}};
    // The burst at time 0 is born at the start of the first frame, so after 63 steps its particles
    // are 0.984 s old. Step 64 brings them to exactly 1 s, and an age equal to the lifetime
    // already counts as dead.
    world.Frames(63, kStep);
    EXPECT_EQ(ps->particleCount(), 5);
    world.Frame(kStep);
    EXPECT_EQ(ps->particleCount(), 0);

    // Random lifetimes fall inside their range.
    ParticleSystem* spread = MakeSystem("spread");
    spread->main.startLifetime = {0.5f, 1.5f};
    spread->emission.bursts = {{0, 200}};
    world.Frame(kStep);
    for (const Particle& p : spread->particles()) {
        EXPECT_GE(p.startLifetime, 0.5f);
        EXPECT_LE(p.startLifetime, 1.5f);
    }
    // Together with the first frame this is about 0.486 s, just short of the shortest possible
    // lifetime, so all 200 must remain.
    world.RealSeconds(0.47);
    EXPECT_EQ(spread->particleCount(), 200);
    // At about 0.986 s, near the middle of the range, roughly half should be left. The bounds of
    // 40 and 160 are wide so that the random draw does not matter.
    world.RealSeconds(0.5);
    EXPECT_GT(spread->particleCount(), 40);
    EXPECT_LT(spread->particleCount(), 160);
    // About 1.536 s in all, beyond the longest lifetime of 1.5 s.
    world.RealSeconds(0.55);
    EXPECT_EQ(spread->particleCount(), 0);
}

TEST_F(ParticleSystemTest, OneShotEndsAfterItsDurationAndLastParticle) {
    ParticleSystem* ps = MakeSystem();
    ps->main.looping = false;
    ps->main.duration = 1;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 10;
    world.Frames(64, kStep);
    // Emission ends with the 1 s duration, but the system counts as playing until its last
    // particle dies.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its last particles are still out
    int left = ps->particleCount();
    EXPECT_GT(left, 0);
    // 33 steps are 0.516 s, enough to outlast a particle born at the very end of the duration,
    // which lives 0.5 s.
    world.Frames(33, kStep);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Playing a finished system starts it over from time 0: in 0.5 s a rate of 10 gives 5 births,
    // and none of them is old enough to die yet.
    ps->Play();
    world.Frames(32, kStep);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, StopPlaysOutClearEmptiesPauseAndTimeScaleFreeze) {
    ParticleSystem* ps = MakeSystem();
    // One birth per step of 1/64 s, so in this test the count equals the number of frames that
    // really ran.
    ps->emission.rateOverTime = 64;
    world.Frames(16, kStep);
    ASSERT_EQ(ps->particleCount(), 16);

    Time::timeScale = 0;
    // Taken as a copy, not a reference, because it is compared with the particle's position after
    // later frames.
    Vector3 before = ps->particles()[0].position;
    world.Frames(30, kStep);
    EXPECT_EQ(ps->particleCount(), 16);
    EXPECT_EQ(ps->particles()[0].position, before);
    Time::timeScale = 1;

    ps->Pause();
    world.Frames(10, kStep);
    EXPECT_EQ(ps->particleCount(), 16);
    EXPECT_FALSE(ps->isPlaying());
    // Play after Pause resumes: the 16 particles stay and 16 more join them, where a restart that
    // cleared would end at 16.
    ps->Play();
    world.Frames(16, kStep);
    EXPECT_EQ(ps->particleCount(), 32);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    world.Frames(10, kStep);
    EXPECT_EQ(ps->particleCount(), 32);  // no new ones, the old ones live on
    EXPECT_GT(ps->particles()[0].position.z, before.z);
    ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Emit(3);  // works while stopped
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 64;
    world.Frames(8, kStep);
    // Clearing takes effect at once, without a frame in between, and the frames stepped while
    // inactive add nothing to the count after reactivation.
    ps->entity().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    world.Frames(8, kStep);
    ps->entity().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    world.Frames(8, kStep);
    EXPECT_EQ(ps->particleCount(), 8);

    ParticleSystem* quiet = MakeSystem("quiet");
    // Set after the component was added, so the flag must still take effect at this point, before
    // the first frame.
    quiet->main.playOnAwake = false;
    quiet->emission.rateOverTime = 64;
    world.Frames(8, kStep);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(quiet->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedPlaysTheSameWay) {
    auto configure = [](ParticleSystem* ps, std::uint32_t seed) {
        ps->main.randomSeed = seed;
        ps->main.startSpeed = {1, 5};
        ps->main.startSize = {0.5f, 2};
        ps->main.gravityModifier = 0.3f;
        ps->shape.enabled = true;
        ps->shape.shapeType = ParticleSystem::ShapeType::Cone;
        ps->emission.rateOverTime = 30;
    };
    ParticleSystem* a = MakeSystem("a");
    ParticleSystem* b = MakeSystem("b");
    ParticleSystem* c = MakeSystem("c");
    configure(a, 7);
    configure(b, 7);
    configure(c, 8);
    world.Frames(60, kStep);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    // 60 steps at 30 per second give 28 births, enough for the index 3 used below.
    ASSERT_GT(a->particleCount(), 20);
    std::vector<Vector3> firstRun;
    for (int i = 0; i < a->particleCount(); ++i) {
        // Exact equality is intended: equal seeds must give the same random draws in the same
        // order, so not even rounding may differ.
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].startSize, b->particles()[i].startSize);
        firstRun.push_back(a->particles()[i].position);
    }
    EXPECT_NE(a->particles()[3].position, c->particles()[3].position);

    // A restart replays the same sequence.
    a->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    a->Play();
    world.Frames(60, kStep);
    ASSERT_EQ(a->particleCount(), static_cast<int>(firstRun.size()));
    for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[i].position, firstRun[i]);
}

TEST_F(ParticleSystemTest, ShapesGravityAndLifetimeCurves) {
    ParticleSystem* cone = MakeSystem("cone");
    cone->shape.enabled = true;
    cone->shape.angle = 30;
    cone->shape.radius = 2;
    cone->emission.bursts = {{0, 300}};
    ParticleSystem* sphere = MakeSystem("sphere");
    // In order: enabled, shape type, angle, radius and a last member left at its default. The
    // angle is 0 here and the radius 3.
    sphere->shape = {true, ParticleSystem::ShapeType::Sphere, 0, 3, {}};
    sphere->emission.bursts = {{0, 300}};
    ParticleSystem* fading = MakeSystem("fading");
    fading->main.startLifetime = 1;
    fading->main.startSize = 2;
    fading->main.gravityModifier = 1;
    fading->main.startSpeed = 0;
    fading->colorOverLifetime = {true, Gradient(Color::white(), Color::clear())};
    fading->sizeOverLifetime = {true, 1, 0};
    fading->emission.bursts = {{0, 1}};
    world.Frame(kStep);

    for (const Particle& p : cone->particles()) {
        // The burst is exactly one step old, so going back one step along the velocity recovers
        // the birth position, which must lie on the cone's base disc of radius 2.
        Vector3 base = p.position - p.velocity * static_cast<float>(kStep);
        EXPECT_NEAR(base.z, 0, 1e-5f);
        EXPECT_LE((Vector3{base.x, base.y, 0}.magnitude()), 2 + 1e-4f);
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::forward()), 30 + 1e-3f);
    }
    for (const Particle& p : sphere->particles()) {
        Vector3 base = p.position - p.velocity * static_cast<float>(kStep);
        EXPECT_LE(base.magnitude(), 3 + 1e-4f);
        EXPECT_GT(Vector3::Dot(p.velocity, base), -1e-6f);  // outward
    }

    world.Frames(31, kStep);  // half its life
    ASSERT_EQ(fading->particleCount(), 1);
    const Particle& p = fading->particles()[0];
    // 1 + 31 steps are 0.5 s of a 1 s life. Alpha is halfway from 1 to 0, size is 2 times the
    // curve's 0.5, and gravity has built up a speed of 9.81 × 0.5 downwards.
    EXPECT_NEAR(p.NormalizedAge(), 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.size, 1, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesTravelWithTheEmitter) {
    ParticleSystem* ps = MakeSystem();
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::Local;
    ps->entity().transform().SetPosition({0, 10, 0});
    ps->entity().transform().SetEulerAngles({0, 90, 0});  // +z now points along world +x
    ps->emission.bursts = {{0, 1}};
    world.Frames(64, kStep);
    ASSERT_EQ(ps->particleCount(), 1);
    // The stored position is local, 1 unit along +z after 1 s. The emitter's turn and offset take
    // it to x = 1, y = 10 in the world.
    Vector3 w = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(w.x, 1, 1e-4f);
    EXPECT_NEAR(w.y, 10, 1e-4f);
    ps->entity().transform().SetPosition({0, 20, 0});
    // No frame runs after the move, so WorldPosition has to use the emitter's current transform.
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).y, 20, 1e-4f);
}

TEST_F(ParticleSystemTest, TriggerListsTheParticlesThatExitedThisFrame) {
    ParticleSystem* ps = MakeSystem();
    ps->trigger.enabled = true;
    ps->trigger.center = {0, 0, 0};
    ps->trigger.size = {2, 2, 2};  // the faces at z = ±1
    auto* probe = ps->entity().AddComponent<Probe>();
    probe->ps = ps;
    probe->Listen();
    ps->Emit(2);

    world.Frames(64, kStep);  // z = 1.0: on the face still counts as inside
    EXPECT_EQ(probe->calls, 0);
    std::vector<Particle> out;
    EXPECT_EQ(ps->GetTriggerParticles(ParticleSystem::TriggerEvent::Exit, out), 0);
    // Step 65 puts both at z = 1.016, outside the box. They leave in the same frame and share one
    // callback, hence one call and two entries. Being born inside does not count as entering.
    world.Frame(kStep);
    EXPECT_EQ(probe->calls, 1);
    ASSERT_EQ(probe->lastExit.size(), 2u);
    EXPECT_GT(probe->lastExit[0].position.z, 1);
    EXPECT_TRUE(probe->lastEnter.empty());
    EXPECT_EQ(ps->GetTriggerParticles(ParticleSystem::TriggerEvent::Exit, out), 2);
    // Only the frame of the crossing lists them.
    world.Frames(10, kStep);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(ps->GetTriggerParticles(ParticleSystem::TriggerEvent::Exit, out), 0);
    EXPECT_EQ(ps->particleCount(), 2);

    // A disabled listener hears nothing; a destroyed one is dropped.
    probe->SetEnabled(false);
    ps->Emit(1);
    // 66 steps carry the new particle past the face at step 65, so a crossing does happen while
    // the probe is disabled.
    world.Frames(66, kStep);
    EXPECT_EQ(probe->calls, 1);
    Destroy(probe);
    // Lets the destruction finish before another particle is sent across the face.
    world.Frame(kStep);
    ps->Emit(1);
    world.Frames(66, kStep);  // would crash on a dangling listener
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleSystemTest, ExitedParticlesWrittenBackShortenTheirLives) {
    // The cloud-bank fade: whoever leaves the volume keeps at most one second.
    ParticleSystem* ps = MakeSystem();
    ps->trigger.enabled = true;
    ps->trigger.shape = ParticleSystem::TriggerShape::Sphere;
    ps->trigger.radius = 1;
    // Serves just as the owner of the listener below; its own ps stays null, so Listen must not be
    // called on it.
    auto* fade = ps->entity().AddComponent<Probe>();
    ps->AddTriggerListener(*fade, [ps] {
        std::vector<Particle> gone;
        ps->GetTriggerParticles(ParticleSystem::TriggerEvent::Exit, gone);
        for (Particle& p : gone)
            if (p.remainingLifetime > 1) p.remainingLifetime = 1;
        ps->SetTriggerParticles(ParticleSystem::TriggerEvent::Exit, gone);
    });
    // Emit reads the lifetime as it is called, so changing it between the two calls gives one
    // particle 6 s and the other 1.3 s.
    ps->main.startLifetime = 6;
    ps->Emit(1);
    ps->main.startLifetime = 1.3f;
    ps->Emit(1);
    world.Frames(65, kStep);  // both just left, 1.016 s old
    ASSERT_EQ(ps->particleCount(), 2);
    // The long-lived one had 4.98 s left and is cut to 1. The other had 0.284 s left and must keep
    // it, not be raised to 1.
    EXPECT_NEAR(ps->particles()[0].remainingLifetime, 1, 1e-5f);
    EXPECT_NEAR(ps->particles()[1].remainingLifetime, 1.3f - 65 * kStep, 1e-4f);
    // 84 steps in all are 1.3125 s, just over the 1.3 s lifetime.
    world.Frames(19, kStep);
    EXPECT_EQ(ps->particleCount(), 1);  // the short one is gone
    // 19 + 44 = 63 steps since the cut leave the survivor 1/64 s, which the next step uses up.
    world.Frames(44, kStep);
    EXPECT_EQ(ps->particleCount(), 1);
    world.Frames(1, kStep);
    EXPECT_EQ(ps->particleCount(), 0);  // one second after leaving

    LogCapture log;
    // Nothing left the volume in the latest frame, so a list of three cannot match the exit list
    // and the mismatch is logged.
    ps->SetTriggerParticles(ParticleSystem::TriggerEvent::Exit, std::vector<Particle>(3));
    EXPECT_TRUE(log.Contains("SetTriggerParticles: 3 particles given for the 0 that exited"));
}

TEST_F(ParticleSystemTest, TriggerEnterListAndKillActions) {
    // Particles fly from z = 0 through a box spanning z = 2..4.
    ParticleSystem* listed = MakeSystem("listed");
    ParticleSystem* killed = MakeSystem("killed");
    for (ParticleSystem* ps : {listed, killed}) {
        ps->trigger.enabled = true;
        ps->trigger.center = {0, 0, 3};
        ps->trigger.size = {2, 2, 2};
    }
    // Each system reacts to one crossing and ignores the other, so the call count and the particle
    // count each test a single action.
    listed->trigger.enter = ParticleSystem::TriggerAction::Callback;
    listed->trigger.exit = ParticleSystem::TriggerAction::Ignore;
    killed->trigger.enter = ParticleSystem::TriggerAction::Ignore;
    killed->trigger.exit = ParticleSystem::TriggerAction::Kill;
    auto* probe = listed->entity().AddComponent<Probe>();
    probe->ps = listed;
    probe->Listen();
    listed->Emit(1);
    killed->Emit(1);

    world.Frames(129, kStep);  // z just past 2
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->lastEnter.size(), 1u);
    // 257 steps put z at 4.016, outside the box again: the ignored exit brings no second call,
    // while the other system removes its particle.
    world.Frames(128, kStep);  // just past 4: exits are ignored here
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(listed->particleCount(), 1);
    EXPECT_EQ(killed->particleCount(), 0);
}

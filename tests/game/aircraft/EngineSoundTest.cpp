/*
 * Checks how the three engine loops start, fade and change pitch. The first tests call EngineSound
 * directly on a small rig and sample the volumes halfway through and just past the end of
 * one-second fades. The last one builds a whole plane and lets the throttle slider and the physics
 * steps drive the sound instead.
 */
#include <gtest/gtest.h>

#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

struct EngineRig {
    Entity* root = Entity::Create("Engine");
    AudioSource* idle = MakeSource(root, "Idle", "engine_idle", true);
    AudioSource* running = MakeSource(root, "Running", "engine_run", true);
    AudioSource* flying = MakeSource(root, "Flying", "engine_fly", true);
    EngineSound* es = nullptr;
    // The root is inactive while the component is added and its sources are assigned, so
    // EngineSound first becomes active with all three in place. Activating earlier would let it
    // start on null sources.
    EngineRig() {
        root->SetActive(false);
        es = root->AddComponent<EngineSound>();
        es->idleEngineSound = idle;
        es->runningSound = running;
        es->flyingSound = flying;
        root->SetActive(true);
    }
};

TEST(EngineSound_Idle, EachSwitchPressRestartsTheIdleLoopFromSilence) {
    TestWorld world;
    EngineRig r;
    world.Frame();
    EXPECT_FLOAT_EQ(r.idle->volume, 1) << "level start sets the idle volume";
    // The second press comes while the loop is playing at full volume, which shows that a press
    // rewinds and silences it rather than continuing. The volume climbs by 1 per second: 0.5 after
    // half a second, 1 after 1.05 s.
    for (int press = 0; press < 2; ++press) {
        r.es->PlayIdleSound();
        EXPECT_TRUE(r.idle->isPlaying());
        EXPECT_FLOAT_EQ(r.idle->time(), 0) << "from the beginning";
        EXPECT_FLOAT_EQ(r.idle->volume, 0) << "from silence";
        world.GameSeconds(0.5);
        EXPECT_NEAR(r.idle->volume, 0.5f, 0.03f);
        world.GameSeconds(0.55);
        EXPECT_FLOAT_EQ(r.idle->volume, 1);
    }
}

TEST(EngineSound_Running, FirstThrottleUpCrossFadesIdleIntoRunningAndFadesFlyingIn) {
    TestWorld world;
    world.store();  // "Music" absent reads 2: the level music may start
    Entity* s = Entity::Create("Sounds");
    // Wired while inactive for the same reason as EngineRig: the music source must be there when
    // the controller wakes.
    s->SetActive(false);
    auto* sounds = s->AddComponent<SoundController>();
    sounds->GamePlayBGMusic = MakeSource(s, "Music", "gameplay_music", true);
    s->SetActive(true);
    EngineRig r;
    world.Frame();
    r.es->PlayIdleSound();
    // Lets the idle fade-in finish, so the cross-fade starts from a full idle volume and the
    // halfway value is 0.5 for all three loops.
    world.GameSeconds(1.1);
    r.es->PlayRunningSound();
    EXPECT_TRUE(r.es->isRunningSoundPlayed);
    EXPECT_TRUE(sounds->GamePlayBGMusic->isPlaying()) << "the level music starts with the engine";
    EXPECT_TRUE(r.running->isPlaying());
    EXPECT_TRUE(r.flying->isPlaying());
    world.GameSeconds(0.5);
    EXPECT_NEAR(r.idle->volume, 0.5f, 0.03f);
    EXPECT_NEAR(r.running->volume, 0.5f, 0.03f);
    EXPECT_NEAR(r.flying->volume, 0.5f, 0.03f);
    // Repeats (every physics step with throttle) change nothing.
    const float runningTime = r.running->time();
    r.es->PlayRunningSound();
    EXPECT_FLOAT_EQ(r.running->time(), runningTime);
    world.GameSeconds(0.55);
    EXPECT_FLOAT_EQ(r.idle->volume, 0);
    EXPECT_FALSE(r.idle->isPlaying()) << "the idle loop stops once faded out";
    EXPECT_FLOAT_EQ(r.running->volume, 1);
    EXPECT_FLOAT_EQ(r.flying->volume, 1);
}

TEST(EngineSound_FlightModel, ThrottleBendsTheFlyingLoopAndStartsTheRunningLayer) {
    TestWorld world;
    world.store().SetInt("Player", 2);
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    struct Case {
        float throttle, pitch;
    } cases[] = {{0, 0.65f}, {0.5f, 0.825f}, {1, 1}};
    for (const Case& c : cases) {
        p.slider->SetValue(c.throttle);
        world.Frame();
        EXPECT_FLOAT_EQ(p.es->flyingSound->pitch, c.pitch) << "throttle " << c.throttle;
    }
    // Throttle goes back to zero before the press, so the three steps test the switch alone. After
    // that a single step with 0.1 throttle is enough to start the running layer.
    p.slider->SetValue(0);
    VirtualInput::Press("TurnOn");
    world.FixedSteps(3);
    EXPECT_FALSE(p.es->isRunningSoundPlayed) << "no running layer without throttle";
    p.slider->SetValue(0.1f);
    world.FixedSteps(1);
    EXPECT_TRUE(p.es->isRunningSoundPlayed);
}

}  // namespace

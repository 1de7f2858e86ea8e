/*
 * Checks the switch between the day and night skies, and the component that triggers it after a
 * delay. The current sky is a static of RenderSettings, so the tests compare it with the rig's own
 * two materials, and a null sky stands for no switch so far.
 */
#include "game/presentation/SkyboxControl.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "game/presentation/ChangeSkyBox.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

struct SkyRig {
    Light* light = nullptr;
    SkyboxControl* control = nullptr;
    std::shared_ptr<Material> day = std::make_shared<Material>("Day");
    std::shared_ptr<Material> night = std::make_shared<Material>("Night");
    explicit SkyRig(TestWorld& w) {
        Entity* sun = w.Create("Sun");
        light = sun->AddComponent<Light>();
        control = sun->AddComponent<SkyboxControl>();
        control->daySkyboxMaterial = day;
        control->nightSkyboxMaterial = night;
    }
};

TEST(SkyboxControl, SkyboxControl_DaySwitchChangesOnlyTheSky) {
    TestWorld world;
    SkyRig r(world);
    r.control->ChangeSkyboxToNight();
    EXPECT_EQ(RenderSettings::skybox, r.night);
    // Going to night sets the light as well as the sky. Going back to day sets only the sky, which
    // is why the 0.8 written below survives.
    EXPECT_FLOAT_EQ(r.light->intensity, 0.5f);
    r.light->intensity = 0.8f;  // whatever the light holds now stays
    r.control->ChangeSkyBoxToDay();
    EXPECT_EQ(RenderSettings::skybox, r.day);
    EXPECT_FLOAT_EQ(r.light->intensity, 0.8f);
}

TEST(ChangeSkyBox, ChangeSkyBox_SwitchesOnceAfterItsDelayNeverDuringCreation) {
    struct Case {
        float delay;
        TargetSkyBox target;
    } cases[] = {{0, TargetSkyBox::Night}, {5, TargetSkyBox::Night}, {2, TargetSkyBox::Day}};
    for (const Case& k : cases) {
        TestWorld world;
        SkyRig r(world);
        auto* change = world.Create("Switch")->AddComponent<ChangeSkyBox>();
        change->skyboxControl = r.control;
        change->targetSkyBox = k.target;
        change->timeDelay = k.delay;
        const auto want = k.target == TargetSkyBox::Night ? r.night : r.day;
        world.Frame();  // the frame that starts it
        EXPECT_EQ(RenderSettings::skybox, nullptr) << "delay " << k.delay << ": not at start";
        if (k.delay > 0) {
            // Stops at nine tenths of the delay, then goes a tenth past it: for 5 s that is 4.5 s,
            // still unchanged, then 5.5 s. The margins keep the check away from the exact frame of
            // the switch.
            world.GameSeconds(k.delay * 0.9);
            EXPECT_EQ(RenderSettings::skybox, nullptr) << "delay " << k.delay;
            world.GameSeconds(k.delay * 0.2);
        } else {
            // Even a delay of zero takes one more frame after the starting one.
            world.Frame();
        }
        EXPECT_EQ(RenderSettings::skybox, want) << "delay " << k.delay;
        // Clearing the sky by hand makes a repeat visible: ten more seconds is longer than the
        // longest delay here, so a second switch would have set it again.
        RenderSettings::skybox = nullptr;
        world.GameSeconds(10);
        EXPECT_EQ(RenderSettings::skybox, nullptr) << "it runs once";
    }
}

TEST(ChangeSkyBox, ChangeSkyBox_WithoutAControlWarnsAndLeavesTheSky) {
    TestWorld world;
    world.Create("Switch")->AddComponent<ChangeSkyBox>()->timeDelay = 0;
    world.Frames(3);
    EXPECT_EQ(RenderSettings::skybox, nullptr);
    EXPECT_TRUE(world.log().Contains("no SkyboxControl"));
}

}  // namespace
}  // namespace sky

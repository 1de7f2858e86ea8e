/*
 * Checks the script commands that look at sound and animation. The scene has a looping music
 * source and an animator with two states. The tests change these through the engine between
 * scripts, and the scripts then run frames so that the change takes effect before they look at it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "driver/Driver.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

using driver::Driver;
using ::testing::HasSubstr;

class MediaCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener's state is static and one test sets its pause flag. It is reset before and
        // after each test, so that a pause can't silence a source elsewhere.
        AudioListener::Reset();
        world.LoadScenes({{"Level", [](Scene&) {
                               Entity* root = Entity::Create("Level");
                               auto* music = Entity::Create("Music", root)->AddComponent<AudioSource>();
                               music->clip = AudioClip::Create("loop", std::vector<float>(1000, 0.1f), 1000);
                               // Looping keeps the clip from ending by itself, so silence in the
                               // tests comes from not starting it or from the pause.
                               music->loop = true;
                               auto controller = std::make_shared<AnimatorController>();
                               controller->AddBool("Open");
                               controller->AddState("Closed", 1.0f);
                               controller->AddState("Opened", 1.0f);
                               // The animator begins in Closed, and setting Open is the one way to
                               // Opened.
                               controller->AddTransition("Closed", "Opened").WhenBool("Open", true);
                               Entity::Create("Gear", root)->AddComponent<Animator>(controller);
                           }}});
    }
    void TearDown() override { AudioListener::Reset(); }

    int Run(const std::string& script) {
        out.str({});
        err.str({});
        Driver driver([this] { world.Frame(); }, out, err);
        return driver.RunText(script, "media.txt");
    }

    TestWorld world;
    std::ostringstream out, err;
};

TEST_F(MediaCommandsTest, PlayingMeansAudibleNow) {
    EXPECT_EQ(Run("expect-not-playing Level/Music"), Driver::kPassed) << err.str();
    Entity::Find("Level/Music")->GetComponent<AudioSource>()->Play();
    EXPECT_EQ(Run("frames 1\nexpect-playing Level/Music"), Driver::kPassed) << err.str();
    AudioListener::pause = true;  // the pause menu holds every source that is not exempt
    // Play was called and never stopped, yet the expectation fails: a source held by the pause
    // counts as silent.
    EXPECT_EQ(Run("frames 1\nexpect-playing Level/Music"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("media.txt:2: expect-playing Level/Music: it is silent"));
    // A source that is silent is a failed expectation, but an entity without any source is an
    // error, since there is nothing to judge.
    EXPECT_EQ(Run("expect-playing Level"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("has no AudioSource"));
}

TEST_F(MediaCommandsTest, AnimatorStateAndBool) {
    EXPECT_EQ(Run("frames 1\nexpect-anim-state Level/Gear Closed\nexpect-anim-bool Level/Gear Open false"),
              Driver::kPassed)
        << err.str();
    Entity::Find("Level/Gear")->GetComponent<Animator>()->SetBool("Open", true);
    // Two frames are enough for the transition to be done, so expecting the old state must now
    // fail and name the new one.
    EXPECT_EQ(Run("frames 2\nexpect-anim-state Level/Gear Closed"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("the state is \"Opened\""));
    EXPECT_EQ(Run("expect-anim-bool Level/Gear Open maybe"), Driver::kError);
}

}  // namespace
}  // namespace sky

/*
 * Tests the script runner on a small world with two scenes, one holding an input probe and the
 * other a button tree with an inactive panel. Scripts go in as text, and the checks read the
 * result code, the two output streams and the engine's own state. A malformed line or one that
 * can't be carried out gives kError, an unmet expectation kFailed and a stop request kStopped. The
 * scene, store and input state outlive a script, so several scripts in one test build on each
 * other.
 */
#include "driver/Driver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/Command.hpp"
#include "driver/Context.hpp"
#include "engine/core/Core.hpp"
#include "engine/device/Device.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

using driver::Driver;
using ::testing::HasSubstr;

// A label-like component, so the dump shows component lines.
class Caption : public Component {
public:
    std::string text = "Play";
    std::string TypeName() const override { return "Caption"; }
    // The dump puts this after the type name, which gives the line: - Caption: text "Play".
    std::string DebugInfo() const override { return "text \"" + text + "\""; }
};

// Records what the input side delivered, frame by frame.
class InputProbe : public Component {
public:
    // Sums over frames: a down counter grows by one for each press, the held counter by one for
    // each frame the button is down.
    int fireDowns = 0, fireHeldFrames = 0, escapeDowns = 0;
    // Overwritten each frame, so a test sees the axes of the last frame and not a sum.
    float horizontal = 0, vertical = 0;
    void Update() override {
        fireDowns += VirtualInput::GetButtonDown("Fire");
        fireHeldFrames += VirtualInput::GetButton("Fire");
        escapeDowns += Input::GetKeyDown(KeyCode::Escape);
        horizontal = VirtualInput::GetAxis("Horizontal");
        vertical = VirtualInput::GetAxis("Vertical");
    }
};

// The order sets the build index: Startup is 0 and MainMenu is 1, which "load 1" and the "(build
// index 1)" message depend on.
std::vector<SceneEntry> Scenes() {
    return {{"Startup",
             [](Scene&) {
                 Entity* root = Entity::Create("Startup");
                 root->AddComponent<InputProbe>();
                 Entity::Create("Canvas", root);
             }},
            {"MainMenu", [](Scene&) {
                 Entity* root = Entity::Create("MainMenu");
                 Entity* buttons = Entity::Create("Buttons", Entity::Create("Canvas", root));
                 Entity::Create("Play Button", buttons)->AddComponent<Caption>();
                 Entity::Create("Settings", buttons);
                 Entity* panel = Entity::Create("Panel", root);
                 Entity::Create("Label", panel);
                 // Just the panel's own flag is turned off. Label keeps its flag on and is
                 // inactive through its parent, a difference that the messages and the dump must
                 // show.
                 panel->SetActive(false);
             }}};
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recent log is static and not part of the world, so lines from an earlier test could
        // otherwise meet or break a log expectation here.
        Log::ClearRecent();
        world.LoadScenes(Scenes());
        world.store();
    }

    // Both streams are emptied first, so the checks see the output of this script alone.
    int Run(const std::string& script) {
        out.str({});
        err.str({});
        Driver driver([this] { world.Frame(); }, out, err);
        return driver.RunText(script, "test.txt");
    }

    TestWorld world;
    std::ostringstream out, err;
};

TEST_F(DriverTest, MalformedLines_StopBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Covers unknown names, argument counts, types, quoting and ranges. For waits, 86401 is one
    // second over the limit, and 1e308 is still a finite number, so it has to be caught by the
    // range check and not by the parsing.
    const Case cases[] = {
        {"hover 3", "unknown command \"hover\""},
        {"frames", "missing argument 1; usage: frames N"},
        {"frames 1 2", "too many arguments"},
        {"frames ten", "argument 1 must be a whole number, got \"ten\""},
        {"wait 1.5s", "argument 1 must be a number"},
        {"expect-active \"MainMenu/Canvas", "no closing quote"},
        {"key Banana", "unknown key \"Banana\""},
        {"set-store Coins double 3", "the type must be int, float or string, got \"double\""},
        {"set-store Coins int 3.5", "\"3.5\" is not a whole number"},
        {"stick 0 1.5", "stick values go from -1 to 1, got 1.5"},
        {"expect-log", "missing argument 1"},
        {"wait 1e308", "a wait is at most a day (86400 s), got 1e308"},
        {"wait 86401", "a wait is at most a day"},
        {"wait-real 1e9", "a wait is at most a day"},
    };
    for (const Case& c : cases) {
        int frameBefore = Time::frameCount;
        // The bad line comes last: nothing before it may run either.
        std::string script = "# comment\n\nframes 3\n" + std::string(c.line) + "\n";
        EXPECT_EQ(Run(script), Driver::kError) << c.line;
        // The bad line is number 4: the comment, the blank line and "frames 3" come first, so
        // skipped lines count too.
        EXPECT_THAT(err.str(), HasSubstr("test.txt:4: error: " + std::string(c.line)));
        EXPECT_THAT(err.str(), HasSubstr(c.error));
        // Had the script run up to the bad line, the frame count would have grown by 3.
        EXPECT_EQ(Time::frameCount, frameBefore) << c.line;
    }
}

TEST_F(DriverTest, UnknownPath_NamesTheNearestExistingParent) {
    ASSERT_EQ(Run("load MainMenu"), Driver::kPassed) << err.str();
    // The search stops at the first missing name. Quit is not there, so Buttons is reported with
    // its children, and Label after it is not mentioned.
    EXPECT_EQ(Run("expect-active MainMenu/Canvas/Buttons/Quit/Label"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("test.txt:1: error: expect-active MainMenu/Canvas/Buttons/Quit/Label: unknown path"));
    EXPECT_THAT(err.str(), HasSubstr("nearest existing parent is \"MainMenu/Canvas/Buttons\", which has no child \"Quit\""));
    EXPECT_THAT(err.str(), HasSubstr("\"Play Button\", \"Settings\""));

    // When the first name is already missing there is no parent to report, so the loaded roots are
    // listed.
    EXPECT_EQ(Run("dump Menu/Canvas"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("no loaded root entity is named \"Menu\" (roots: \"MainMenu\")"));
}

TEST_F(DriverTest, FailedExpectations_SayWhatWasSeen) {
    world.store().SetInt("Coins", 250);
    world.store().SetFloat("Sound", 1.0f);
    world.store().SetString("Player", "Jet");
    ASSERT_EQ(Run("load MainMenu"), Driver::kPassed) << err.str();
    // Gives expect-no-log a line to find. The same log lacks "interstitial shown", which the
    // expect-log case needs.
    Log::Info("MobAds: banner loaded");
    struct Case {
        const char* line;
        const char* seen;
    };
    // Panel and the Label below it are both inactive for different reasons, and each message must
    // give the right one. The store cases name the type held as well as the value.
    const Case cases[] = {
        {"expect-store Coins 300", "the store holds int 250"},
        {"expect-store Sound 2", "the store holds float 1"},
        {"expect-store Player Glider", "the store holds string \"Jet\""},
        {"expect-store Level 1", "the store holds no value (the key is not set)"},
        {"expect-no-store Coins", "the store holds int 250"},
        {"expect-active MainMenu/Panel/Label", "it is inactive: its parent \"MainMenu/Panel\" is inactive"},
        {"expect-active MainMenu/Panel", "it is inactive: its own active flag is off"},
        {"expect-inactive MainMenu/Canvas", "it is active"},
        {"expect-scene Startup", "the active scene is \"MainMenu\" (build index 1)"},
        {"expect-log interstitial shown", "no log line contains it; the last lines are:"},
        {"expect-no-log banner", "the log has the line \"MobAds: banner loaded\""},
        {"expect-timescale 0", "the time scale is 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string("frames 1\n") + c.line + "\nframes 1"), Driver::kFailed) << c.line;
        EXPECT_THAT(err.str(), HasSubstr(std::string("test.txt:2: ") + c.line + ": " + c.seen));
    }
}

TEST_F(DriverTest, PassingScript_DrivesInputStoreAndScenes) {
    // The pointer holds as long as Startup is loaded, so the probe is read before the later script
    // loads MainMenu.
    auto* probe = Entity::Find("Startup")->GetComponent<InputProbe>();
    ASSERT_NE(probe, nullptr);
    // A text argument that comes last takes the rest of its line, so Twin Prop matches with or
    // without quotes. Numbers compare by value: the float 2 meets "2.0".
    const char* script = R"(
# every line of this script must hold
expect-scene Startup
expect-active Startup/Canvas
press Fire
frames 3
hold Fire
frames 4
release Fire
key Escape
stick 0.5 -1
frames 2
set-store Coins int 120
set-store Sound float 2
set-store Player string Twin Prop
expect-store Coins 120
expect-store Sound 2.0
expect-store Player Twin Prop
expect-store Player "Twin Prop"
offline
)";
    ASSERT_EQ(Run(script), Driver::kPassed) << err.str();
    // One down from press and one from hold: keeping the button held for four frames adds no
    // further downs.
    EXPECT_EQ(probe->fireDowns, 2);
    EXPECT_EQ(probe->fireHeldFrames, 5) << "press holds one frame, hold held four";
    EXPECT_EQ(probe->escapeDowns, 1);
    // The probe keeps the last frame's value, so the stick must still be tilted in the second of
    // the two frames.
    EXPECT_FLOAT_EQ(probe->horizontal, 0.5f);
    EXPECT_FLOAT_EQ(probe->vertical, -1.0f);
    EXPECT_EQ(world.store().GetString("Player"), "Twin Prop");
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    // The comment line is not counted as a command. The frames lines account for 3 + 4 + 2 = 9
    // frames, and the other two come from commands that run a frame themselves.
    EXPECT_THAT(out.str(), HasSubstr("test.txt: 18 commands, 11 frames, every expectation met"));

    // The offline state lasts beyond its script, so this one starts by going online. It loads by
    // build index and needs quotes around the path because Play Button has a space in it.
    ASSERT_EQ(Run("online\nload 1\nexpect-scene MainMenu\nexpect-inactive MainMenu/Panel/Label\n"
                  "expect-active \"MainMenu/Canvas/Buttons/Play Button\"\nexpect-log scene 'MainMenu' loaded"),
              Driver::kPassed)
        << err.str();
    EXPECT_NE(Device::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Run("load Gameplay"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("no scene \"Gameplay\" in the build list (Startup, MainMenu)"));
}

TEST_F(DriverTest, Waits_GameTimeFollowsTheScaleRealTimeDoesNot) {
    struct Case {
        float scale;
        const char* wait;
        int frames;  // at 1/60 s per frame
    };
    // A game-time wait takes seconds / scale * 60 frames: 1 / 0.5 * 60 = 120, and 1 / 5 * 60 = 12.
    // A real-time wait leaves the scale out, so 2 s take 120 frames even at scale 0.
    const Case cases[] = {
        {1.0f, "wait 1", 60},
        {0.5f, "wait 1", 120},
        {5.0f, "wait 1", 12},
        {0.0f, "wait-real 2", 120},
        {0.5f, "wait-real 0.5", 30},
    };
    for (const Case& c : cases) {
        Time::timeScale = c.scale;
        int before = Time::frameCount;
        EXPECT_EQ(Run(c.wait), Driver::kPassed) << c.wait << " " << err.str();
        // One frame of slack, since summed steps of 1/60 s may reach the target a frame early or
        // late.
        EXPECT_NEAR(Time::frameCount - before, c.frames, 1) << c.wait << " at scale " << c.scale;
    }
    // A game-time wait in a frozen game ends with an error instead of hanging.
    Time::timeScale = 0;
    EXPECT_EQ(Run("wait 2"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("game time moved only 0.000 s of 2 s"));
    EXPECT_THAT(err.str(), HasSubstr("time scale 0"));
    // The scale is static, so it is put back before the test ends.
    Time::timeScale = 1;
}

TEST_F(DriverTest, Quit_EndsFramesButNotExpectations) {
    Device::Quit();
    EXPECT_EQ(Run("expect-scene Startup\nframes 1"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("test.txt:2: error: frames 1: the game has quit"));
}

// A stop signal mid-wait: the wait ends, the script stops there and says so.
TEST_F(DriverTest, StopRequest_EndsTheScriptAtTheCommandItCameIn) {
    int frames = 0;
    // Built here and not through Run, because the test needs its own frame callback and has to set
    // stopRequested.
    Driver counting(
        [&] {
            // The 30th frame both quits the game and raises the stop, so the result also shows
            // that a stop is reported ahead of the quit error.
            if (++frames >= 30) Device::Quit();
            world.Frame();
        },
        out, err);
    counting.stopRequested = [&frames] { return frames >= 30; };
    EXPECT_EQ(counting.RunText("frames 1\nwait 86400\nset-store Coins int 5", "test.txt"), Driver::kStopped);
    EXPECT_THAT(err.str(), HasSubstr("test.txt:2: wait 86400: stopped by a signal"));
    EXPECT_EQ(frames, 30);
    EXPECT_FALSE(world.store().HasKey("Coins")) << "a command after the stop ran";
}

TEST_F(DriverTest, Dump_ShowsTreeFlagsAndComponents) {
    ASSERT_EQ(Run("load MainMenu\ndump MainMenu"), Driver::kPassed) << err.str();
    const std::string dump = out.str();
    EXPECT_THAT(dump, HasSubstr("MainMenu [active]\n  - Transform\n  Canvas [active]"));
    // Each level indents by two spaces. Play Button lies three levels below the root, so it has
    // six, and its components have eight.
    EXPECT_THAT(dump, HasSubstr("      Play Button [active]\n        - Transform\n        - Caption: text \"Play\"\n"));
    EXPECT_THAT(dump, HasSubstr("  Panel [inactive]"));
    EXPECT_THAT(dump, HasSubstr("    Label [inactive (parent)]"));
}

TEST_F(DriverTest, Register_AddsCommandsToTheTable) {
    int seen = 0;
    // The listed types are checked before the handler runs, so it can read argument 0 as a number
    // straight away. The usage text is what the command help shows.
    driver::Register("count-to", {driver::Arg::Int, driver::Arg::Text}, "count-to N LABEL",
                     [&](driver::Context& ctx, const driver::Args& a) {
                         seen = a.Int(0);
                         if (a[1] != "sheep") ctx.Fail("counted " + a[1]);
                     });
    EXPECT_EQ(Run("count-to 7 sheep"), Driver::kPassed) << err.str();
    EXPECT_EQ(seen, 7);
    // Fail turns the result into kFailed, and its text follows the script line in the message.
    EXPECT_EQ(Run("count-to 3 goats"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("test.txt:1: count-to 3 goats: counted goats"));
    EXPECT_THAT(Driver::CommandHelp(), HasSubstr("count-to N LABEL"));
}

}  // namespace
}  // namespace sky

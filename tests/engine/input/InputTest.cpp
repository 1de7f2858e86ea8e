/*
 * Checks the frame rule of the input layer: keys, pointers and virtual buttons are queued at any
 * moment, become visible at the next BeginFrame, and show their down and up edges for one frame.
 * Most tests queue events, call the fixture's BeginFrame and read the getters; one lets a
 * TestWorld drive the frames instead. Virtual buttons and axes sit on top of the physical keys and
 * can be fed by them, while a virtual axis value set directly counts at once. The state is static,
 * so it has to be reset between tests.
 */
#include "engine/input/Input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Entity.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// One reading of a key through all three getters; the defaulted equality lets a test compare the
// whole state in one go.
struct KeySeen {
    bool held, down, up;
    bool operator==(const KeySeen&) const = default;
};

KeySeen Seen(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both classes need clearing, because a binding or a held key left in either one would
        // leak into the next test.
        Input::Reset();
        VirtualInput::Reset();
    }
    void TearDown() override {
        Input::Reset();
        VirtualInput::Reset();
    }
    // What the engine does at the start of a frame.
    static void BeginFrame() {
        // Input goes before VirtualInput. VirtualButton_FedByBoundKeys expects a bound button to
        // change in the same frame as its key, after one call of each.
        Input::BeginFrame();
        VirtualInput::BeginFrame();
    }
};

TEST_F(InputTest, Key_EdgesLastOneFrame) {
    // Each frame: the key events queued before it, then what a reader sees in it.
    struct Case {
        const char* name;
        std::vector<std::vector<bool>> queued;  // per frame, true = down
        std::vector<KeySeen> seen;
    };
    // Held follows the last event of a frame, while edges collect over all its events. So a press
    // and release together read as up with both edges set, and a release followed by a press reads
    // as held with both edges set. Events that change nothing, such as a second press while held,
    // give no edge.
    const Case cases[] = {
        {"press, hold, release", {{true}, {}, {false}, {}},
         {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
        {"press and release together", {{true, false}, {}}, {{false, true, true}, {false, false, false}}},
        {"release with no press", {{false}}, {{false, false, false}}},
        {"second press while held", {{true}, {true}}, {{true, true, false}, {true, false, false}}},
        {"release then press again together", {{true}, {false, true}}, {{true, true, false}, {true, true, true}}},
    };
    for (const Case& c : cases) {
        Input::Reset();
        for (size_t f = 0; f < c.queued.size(); ++f) {
            // Taken before queueing, so the comparison below shows that a queued event stays
            // invisible until the frame starts.
            KeySeen before = Seen(KeyCode::Space);
            for (bool down : c.queued[f]) Input::QueueKey(KeyCode::Space, down);
            EXPECT_EQ(Seen(KeyCode::Space), before) << "queueing alone changes nothing: " << c.name;
            BeginFrame();
            EXPECT_EQ(Seen(KeyCode::Space), c.seen[f]) << c.name << ", frame " << f;
        }
        EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "other keys stay up: " << c.name;
    }
}

TEST_F(InputTest, Key_QueuedEventsWaitForTheFrameStart) {
    Input::QueueKey(KeyCode::Escape, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // None and Count are not real keys. Count lies one past the last key, and asking for it must
    // still answer false.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

// A component sees each key edge in exactly one Update, as a player's tap.
class KeyCounter : public Component {
public:
    int downs = 0, ups = 0, heldFrames = 0;
    void Update() override {
        // Each getter's bool adds 0 or 1, so the totals count the frames in which the state was
        // seen.
        downs += Input::GetKeyDown(KeyCode::Return);
        ups += Input::GetKeyUp(KeyCode::Return);
        heldFrames += Input::GetKey(KeyCode::Return);
    }
};

// Stands outside the fixture and never calls BeginFrame itself: the edges appear only if the
// world's own frame applies the queue before components update.
TEST(InputEngine, Key_EngineAppliesQueueAtFrameStart) {
    TestWorld world;
    auto* counter = world.Create("Counter")->AddComponent<KeyCounter>();
    world.Frame();
    Input::QueueKey(KeyCode::Return, true);
    // The key is down in these three frames. The release is queued after them and applied at the
    // start of the fourth, which sees the up edge but no hold, so heldFrames ends at 3.
    world.Frames(3);
    Input::QueueKey(KeyCode::Return, false);
    world.Frames(2);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 1);
    EXPECT_EQ(counter->heldFrames, 3);
    Input::QueueKey(KeyCode::Return, true);
    // A tap inside one frame raises both edge counts to 2 but leaves heldFrames at 3, as the key
    // is already up when Update runs.
    Input::QueueKey(KeyCode::Return, false);
    world.Frames(2);
    EXPECT_EQ(counter->downs, 2);
    EXPECT_EQ(counter->ups, 2);
    EXPECT_EQ(counter->heldFrames, 3);
}

TEST_F(InputTest, Axis_FromKeysAndDrive) {
    struct Case {
        std::vector<KeyCode> held;
        float drive;  // on Horizontal
        float horizontal, vertical;
    };
    // The axis is the key direction plus the drive, clamped to -1..1. LeftArrow with a drive of
    // 0.5 gives -1 + 0.5 = -0.5, RightArrow with the same drive gives 1.5 and clamps to 1, and
    // opposite keys cancel out.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{KeyCode::RightArrow}, 0, 1, 0},
        {{KeyCode::A}, 0, -1, 0},
        {{KeyCode::W}, 0, 0, 1},
        {{KeyCode::DownArrow}, 0, 0, -1},
        {{KeyCode::LeftArrow, KeyCode::D}, 0, 0, 0},
        {{KeyCode::RightArrow, KeyCode::D}, 0, 1, 0},
        {{}, 0.25f, 0.25f, 0},
        {{KeyCode::RightArrow}, 0.5f, 1, 0},
        {{KeyCode::LeftArrow}, 0.5f, -0.5f, 0},
        {{}, 3.0f, 1, 0},
    };
    for (const Case& c : cases) {
        // No releases are queued in this loop, so without the reset the keys of one case would
        // still be held in the next.
        Input::Reset();
        for (KeyCode k : c.held) Input::QueueKey(k, true);
        Input::SetAxisDrive("Horizontal", c.drive);
        BeginFrame();
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << "drive " << c.drive;
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    }
    Input::SetAxisDrive("Throttle", 1);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0) << "only the named axes exist";
    EXPECT_EQ(Input::GetAxis("horizontal"), 0) << "names are exact";
}

TEST_F(InputTest, Pointer_EventsInOrderAndDeltas) {
    // Pointer 0 stands for the mouse: mousePosition follows it and ignores pointer 3, even though
    // that one went down later.
    Input::QueuePointer({PointerPhase::Down, 0, {10, 20}});
    Input::QueuePointer({PointerPhase::Down, 3, {500, 500}});
    BeginFrame();
    ASSERT_EQ(Input::pointers().size(), 2u);
    EXPECT_TRUE(Input::pointers()[0].pressed);
    EXPECT_EQ(Input::pointers()[0].delta, Vector2());
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));

    Input::QueuePointer({PointerPhase::Move, 0, {15, 20}});
    // The delta runs from the position at the end of the last frame, (10, 20), to the final (25,
    // 18), which is (15, -2). The events list still holds both moves separately.
    Input::QueuePointer({PointerPhase::Move, 0, {25, 18}});
    BeginFrame();
    ASSERT_EQ(Input::events().size(), 2u);
    const Pointer& mouse = Input::pointers()[0];
    EXPECT_EQ(mouse.id, 0);
    EXPECT_FALSE(mouse.pressed) << "pressed marks the frame it went down";
    EXPECT_EQ(mouse.position, Vector2(25, 18));
    EXPECT_EQ(mouse.delta, Vector2(15, -2)) << "moves within a frame add up";
    EXPECT_EQ(Input::pointers()[1].delta, Vector2());

    BeginFrame();
    EXPECT_TRUE(Input::events().empty());
    EXPECT_EQ(Input::pointers()[0].delta, Vector2()) << "the delta is per frame";

    // Lifting pointer 0 takes it out of the list and pointer 3 moves to index 0, so an index does
    // not identify a pointer across frames; the id does.
    Input::QueuePointer({PointerPhase::Up, 0, {25, 18}});
    BeginFrame();
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].id, 3);
}

TEST_F(InputTest, Pointer_TapInOneFrame) {
    // A click that arrives all at once: readers see both events, in order,
    // and no pointer is left down.
    Input::QueuePointer({PointerPhase::Down, 0, {100, 50}});
    Input::QueuePointer({PointerPhase::Up, 0, {100, 50}});
    BeginFrame();
    ASSERT_EQ(Input::events().size(), 2u);
    EXPECT_EQ(Input::events()[0].phase, PointerPhase::Down);
    EXPECT_EQ(Input::events()[1].phase, PointerPhase::Up);
    EXPECT_TRUE(Input::pointers().empty());
    // The mouse position outlives the pointer: it keeps the last place seen although nothing is
    // down any more.
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 50));

    // A hovering mouse moves without being down.
    Input::QueuePointer({PointerPhase::Move, 0, {7, 8}});
    BeginFrame();
    EXPECT_TRUE(Input::pointers().empty());
    EXPECT_EQ(Input::mousePosition(), Vector2(7, 8));
    EXPECT_EQ(Input::events().size(), 1u);
}

TEST_F(InputTest, KeyNames_RoundTripAndAliases) {
    // Runs from 1 up to but not including Count, so a key added to the enum without a name that
    // leads back to it fails here.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(Input::KeyFromName(Input::NameOf(k)), k) << Input::NameOf(k);
    }
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Lookup ignores case and accepts aliases, such as Back for Escape. An unknown or empty name
    // gives None.
    const Case cases[] = {
        {"Back", KeyCode::Escape}, {"escape", KeyCode::Escape}, {"Enter", KeyCode::Return},
        {"5", KeyCode::Alpha5},    {"f11", KeyCode::F11},       {"Left", KeyCode::LeftArrow},
        {"a", KeyCode::A},         {"Banana", KeyCode::None},   {"", KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(Input::KeyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(Input::NameOf(KeyCode::F11), "F11");
}

TEST_F(InputTest, VirtualButton_OneFrameRule) {
    VirtualInput::SetButtonDown("Fire");
    EXPECT_FALSE(VirtualInput::GetButton("Fire")) << "waits for the frame start";
    BeginFrame();
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    EXPECT_TRUE(VirtualInput::GetButtonDown("Fire"));
    BeginFrame();
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    EXPECT_FALSE(VirtualInput::GetButtonDown("Fire"));
    VirtualInput::SetButtonUp("Fire");
    BeginFrame();
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_TRUE(VirtualInput::GetButtonUp("Fire"));
    BeginFrame();
    EXPECT_FALSE(VirtualInput::GetButtonUp("Fire"));
    // Asking for a name that was never set is allowed and reads as up.
    EXPECT_FALSE(VirtualInput::GetButton("NeverSeen"));
    EXPECT_FALSE(VirtualInput::GetButtonDown("NeverSeen"));
}

TEST_F(InputTest, VirtualButton_PressIsHeldForOneFrame) {
    // There is no SetButtonUp in this test: Press brings its own release one frame later. The
    // first frame shows held and down, the second only the up edge, the third nothing.
    VirtualInput::Press("Brake");
    BeginFrame();
    EXPECT_TRUE(VirtualInput::GetButton("Brake"));
    EXPECT_TRUE(VirtualInput::GetButtonDown("Brake"));
    EXPECT_FALSE(VirtualInput::GetButtonUp("Brake"));
    BeginFrame();
    EXPECT_FALSE(VirtualInput::GetButton("Brake"));
    EXPECT_TRUE(VirtualInput::GetButtonUp("Brake"));
    BeginFrame();
    EXPECT_FALSE(VirtualInput::GetButtonUp("Brake"));
}

// A control key is only a request for the HUD's finger: it never holds the
// button of the same name, and its own state follows the one-frame rule.
TEST_F(InputTest, ControlKey_KeepsApartFromTheButtonOfTheSameName) {
    // LandingGear gets both calls before the frame, so it shows both edges and is not held. Brake
    // gets only the down call and therefore stays held in the second frame, after its edge has
    // gone.
    VirtualInput::SetControlKeyDown("LandingGear");
    VirtualInput::SetControlKeyUp("LandingGear");
    VirtualInput::SetControlKeyDown("Brake");
    EXPECT_FALSE(VirtualInput::GetControlKeyDown("Brake")) << "waits for the frame start";
    BeginFrame();
    EXPECT_TRUE(VirtualInput::GetControlKeyDown("LandingGear"));
    EXPECT_TRUE(VirtualInput::GetControlKeyUp("LandingGear"));
    EXPECT_FALSE(VirtualInput::GetControlKey("LandingGear"));
    EXPECT_TRUE(VirtualInput::GetControlKey("Brake"));
    EXPECT_FALSE(VirtualInput::GetButton("Brake"));
    EXPECT_FALSE(VirtualInput::GetButtonDown("LandingGear"));
    BeginFrame();
    EXPECT_FALSE(VirtualInput::GetControlKeyDown("Brake"));
    EXPECT_TRUE(VirtualInput::GetControlKey("Brake"));
}

TEST_F(InputTest, VirtualButton_FedByBoundKeys) {
    VirtualInput::BindKey(KeyCode::Space, "Jump");
    VirtualInput::BindKey(KeyCode::Space, "Jump");  // binding twice is one binding
    // Only the physical key is touched from here on; the button's edges and hold come through the
    // binding.
    Input::QueueKey(KeyCode::Space, true);
    BeginFrame();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    BeginFrame();
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    Input::QueueKey(KeyCode::Space, false);
    BeginFrame();
    EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));

    // A key tapped within one frame still gives the button both edges.
    Input::QueueKey(KeyCode::Space, true);
    Input::QueueKey(KeyCode::Space, false);
    BeginFrame();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

TEST_F(InputTest, VirtualAxis_StickAndKeyboard) {
    VirtualInput::SetAxis("Vertical", -0.4f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), -0.4f) << "an axis takes effect at once";
    // The held key adds 1 to the stick's -0.4, which gives 0.6. It is still held when the stick is
    // set to 2, and the sum clamps to 1.
    Input::QueueKey(KeyCode::UpArrow, true);
    BeginFrame();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0.6f);
    VirtualInput::SetAxis("Vertical", 2.0f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1.0f);
    VirtualInput::SetAxis("Throttle", 0.3f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Throttle"), 0.3f) << "any name works on the virtual side";
    EXPECT_EQ(VirtualInput::GetAxis("Nothing"), 0);
}

TEST_F(InputTest, Reset_ForgetsEverything) {
    Input::QueueKey(KeyCode::A, true);
    Input::QueuePointer({PointerPhase::Down, 1, {1, 1}});
    Input::SetAxisDrive("Horizontal", 1);
    VirtualInput::BindKey(KeyCode::A, "Fire");
    VirtualInput::SetAxis("Horizontal", 1);
    VirtualInput::SetButtonDown("Fire");
    BeginFrame();
    // Queued after the frame start, so Reset finds both applied state and a pending event and has
    // to drop the two alike.
    Input::QueueKey(KeyCode::A, false);
    Input::Reset();
    VirtualInput::Reset();
    BeginFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A)) << "the queue went too";
    EXPECT_TRUE(Input::pointers().empty());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
    // Pressing the formerly bound key again is what shows that the binding itself is gone, not
    // just the button's state.
    Input::QueueKey(KeyCode::A, true);
    BeginFrame();
    EXPECT_FALSE(VirtualInput::GetButton("Fire")) << "bindings went too";
}

}  // namespace
}  // namespace sky

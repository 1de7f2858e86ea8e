/*
 * Feeds key and pad events to a ControlMapper and checks what comes out in two static classes,
 * Input and VirtualInput. A test reports its changes, calls Frame to carry them over, and only
 * then reads buttons, axes and their down or up edges. Several tests share one mapper between
 * table rows, so a row ends by letting go of what it held. The dead zone maths is also tested
 * directly, without the fixture, since it needs no input state.
 */
#include "platform/window/ControlMapper.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace sky {
namespace {

// GoogleTest builds a new fixture, and so a new mapper, for each test, but the static input
// classes live on between tests.
class ControlMapperTest : public ::testing::Test {
protected:
    void SetUp() override { ResetInput(); }
    void TearDown() override { ResetInput(); }
    // Runs before and after each test: a key left down by one test would otherwise still be held
    // when the next one starts.
    static void ResetInput() {
        Input::Reset();
        VirtualInput::Reset();
    }
    // What the window does before each engine frame, then the engine's step 1.
    void Frame() {
        // Apply goes first so that the BeginFrame calls see this frame's changes; the other way
        // round, the edges would show up a frame late.
        mapper.Apply();
        Input::BeginFrame();
        VirtualInput::BeginFrame();
    }
    // Runs no frame between the keys, so they all change within the same frame.
    void Keys(std::initializer_list<KeyCode> keys, bool down) {
        for (KeyCode k : keys) mapper.KeyChanged(k, down);
    }
    struct Axes {
        float horizontal, vertical, throttle;
    };
    static Axes Read() {
        return {VirtualInput::GetAxis("Horizontal"), VirtualInput::GetAxis("Vertical"), VirtualInput::GetAxis("Throttle")};
    }

    ControlMapper mapper;
};

TEST_F(ControlMapperTest, DefaultKeys_HoldTheirButtonsAndReachInput) {
    struct Case {
        KeyCode key;
        const char* button;
    };
    const Case cases[] = {
        {KeyCode::T, "TurnOn"},   {KeyCode::G, "LandingGear"}, {KeyCode::Space, "Brake"}, {KeyCode::X, "2x"},
        {KeyCode::Q, "TurnLeft"}, {KeyCode::E, "TurnRight"},   {KeyCode::L, "Land"},
    };
    for (const Case& c : cases) {
        mapper.KeyChanged(c.key, true);
        // A second down without an up must not count as a second hold: the single release below
        // has to end it.
        mapper.KeyChanged(c.key, true);  // a repeat
        Frame();
        EXPECT_TRUE(VirtualInput::GetControlKeyDown(c.button)) << c.button;
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << c.button;
        // Nothing changes before this frame, so the down edge must be gone while the button stays
        // held.
        Frame();
        EXPECT_TRUE(VirtualInput::GetControlKey(c.button)) << c.button;
        EXPECT_FALSE(VirtualInput::GetControlKeyDown(c.button)) << c.button;
        mapper.KeyChanged(c.key, false);
        Frame();
        EXPECT_TRUE(VirtualInput::GetControlKeyUp(c.button)) << c.button;
        EXPECT_FALSE(VirtualInput::GetControlKey(c.button)) << c.button;
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << c.button;
    }
}

// A quick tap can go down and up between two frames; the game must still see it.
TEST_F(ControlMapperTest, TapShorterThanAFrame_PressesItsButtonOnce) {
    mapper.KeyChanged(KeyCode::T, true);
    mapper.KeyChanged(KeyCode::T, false);
    Frame();
    EXPECT_TRUE(VirtualInput::GetControlKeyDown("TurnOn"));
    // The press edge is reported although the button is already up again in the same frame.
    EXPECT_FALSE(VirtualInput::GetControlKey("TurnOn"));
    Frame();
    EXPECT_FALSE(VirtualInput::GetControlKeyDown("TurnOn"));
}

TEST_F(ControlMapperTest, Keys_DriveTheAxes) {
    using K = KeyCode;
    struct Case {
        // The key lists point into arrays that live as long as the cases table, which is why the
        // loop takes references into it.
        std::initializer_list<KeyCode> held;
        bool invert;
        float horizontal, vertical, throttle;
    };
    // Opposite keys add up to zero: A gives -1 and D gives +1. Inverting the pitch flips only the
    // vertical axis, so S with A gives vertical 1 but leaves horizontal at -1.
    const Case cases[] = {
        {{K::D}, false, 1, 0, 0},
        {{K::LeftArrow}, false, -1, 0, 0},
        {{K::A, K::D}, false, 0, 0, 0},
        {{K::W}, false, 0, 1, 0},
        {{K::DownArrow}, false, 0, -1, 0},
        {{K::W}, true, 0, -1, 0},
        {{K::S, K::A}, true, -1, 1, 0},
        {{K::LeftShift}, false, 0, 0, 1},
        {{K::PageUp}, false, 0, 0, 1},
        {{K::RightControl}, false, 0, 0, -1},
        {{K::PageDown, K::LeftShift}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ControlBindings b = ControlBindings::Defaults();
        b.invertPitch = c.invert;
        // The bindings change here with no key down, because the previous pass released its keys
        // and ran a frame.
        mapper.SetBindings(b);
        Keys(c.held, true);
        Frame();
        Axes a = Read();
        EXPECT_FLOAT_EQ(a.horizontal, c.horizontal) << "case " << (&c - cases);
        EXPECT_FLOAT_EQ(a.vertical, c.vertical) << "case " << (&c - cases);
        EXPECT_FLOAT_EQ(a.throttle, c.throttle) << "case " << (&c - cases);
        Keys(c.held, false);
        Frame();
        a = Read();
        EXPECT_EQ(a.horizontal, 0) << "released, case " << (&c - cases);
        EXPECT_EQ(a.vertical, 0) << "released, case " << (&c - cases);
        EXPECT_EQ(a.throttle, 0) << "released, case " << (&c - cases);
    }
}

TEST_F(ControlMapperTest, Pad_SticksHaveADeadZoneAndTriggersMoveTheThrottle) {
    struct Case {
        PadAxis axis;
        float raw;
        bool invert;
        float horizontal, vertical, throttle;
    };
    // Past the dead zone the rest of the travel is stretched to the full range: 0.6 becomes (0.6 -
    // 0.2) / (1 - 0.2) = 0.5. Triggers follow the same rule, and the left one counts as negative.
    const Case cases[] = {
        {PadAxis::LeftX, 0.15f, false, 0, 0, 0},   // inside the dead zone (0.2)
        {PadAxis::LeftX, 1.0f, false, 1, 0, 0},
        {PadAxis::LeftX, -0.6f, false, -0.5f, 0, 0},  // rescaled past the dead zone
        {PadAxis::LeftY, 0.6f, false, 0, 0.5f, 0},
        {PadAxis::LeftY, 0.6f, true, 0, -0.5f, 0},
        {PadAxis::RightX, 1.0f, false, 0, 0, 0},  // not bound
        {PadAxis::RightTrigger, 1.0f, false, 0, 0, 1},
        {PadAxis::LeftTrigger, 0.6f, false, 0, 0, -0.5f},
    };
    for (const Case& c : cases) {
        ControlBindings b = ControlBindings::Defaults();
        b.invertPitch = c.invert;
        mapper.SetBindings(b);
        // The pad is plugged in afresh on each pass, since the pass ends by removing it. Its id
        // need not start at zero.
        mapper.PadAdded(3);
        mapper.PadAxisChanged(3, c.axis, c.raw);
        Frame();
        Axes a = Read();
        const std::string what = std::string(PadAxisName(c.axis)) + " " + std::to_string(c.raw);
        EXPECT_NEAR(a.horizontal, c.horizontal, 1e-5f) << what;
        EXPECT_NEAR(a.vertical, c.vertical, 1e-5f) << what;
        EXPECT_NEAR(a.throttle, c.throttle, 1e-5f) << what;
        // The axis is still deflected here and no event brings it back to rest, so the removal
        // itself has to clear it.
        mapper.PadRemoved(3);
        Frame();
        a = Read();
        // A row moves at most one axis, so a leftover value cannot be cancelled out by another in
        // this sum.
        EXPECT_EQ(a.horizontal + a.vertical + a.throttle, 0) << "unplugged, " << what;
    }
}

TEST_F(ControlMapperTest, Pad_ButtonsHeldOnAnyPadAndReleasedWhenUnplugged) {
    mapper.PadAdded(0);
    mapper.PadAdded(1);
    mapper.PadButtonChanged(0, PadButton::B, true);
    mapper.PadButtonChanged(1, PadButton::B, true);
    Frame();
    EXPECT_TRUE(VirtualInput::GetControlKeyDown("Brake"));
    mapper.PadButtonChanged(0, PadButton::B, false);
    Frame();
    EXPECT_TRUE(VirtualInput::GetControlKey("Brake"));  // the other pad still holds it
    mapper.PadButtonChanged(1, PadButton::Y, true);
    Frame();
    EXPECT_TRUE(VirtualInput::GetControlKeyDown("TurnOn"));
    // Pad 1 still holds B and Y and sends no release for either; both buttons must come up with
    // the unplugging.
    mapper.PadRemoved(1);
    Frame();
    EXPECT_TRUE(VirtualInput::GetControlKeyUp("Brake"));
    EXPECT_TRUE(VirtualInput::GetControlKeyUp("TurnOn"));
    EXPECT_EQ(mapper.padCount(), 1);
}

TEST_F(ControlMapperTest, PadBack_IsTheBackKeyOnceWithTheKeyboardsEscape) {
    mapper.PadAdded(0);
    mapper.PadButtonChanged(0, PadButton::Back, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The keyboard takes over before the pad lets go, within one frame, so Escape has a holder
    // throughout and no up edge may appear.
    mapper.KeyChanged(KeyCode::Escape, true);
    mapper.PadButtonChanged(0, PadButton::Back, false);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));  // the keyboard still holds it
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    mapper.KeyChanged(KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(ControlMapperTest, ReleaseAll_LetsGoOfEverything) {
    mapper.PadAdded(0);
    Keys({KeyCode::Space, KeyCode::W, KeyCode::LeftShift}, true);
    mapper.PadButtonChanged(0, PadButton::Y, true);
    mapper.PadAxisChanged(0, PadAxis::LeftX, 1);
    Frame();
    // Without this check the release edges below would prove little, as the button might never
    // have been held.
    ASSERT_TRUE(VirtualInput::GetControlKey("Brake"));
    // No key, button or axis event follows, so the edges and zeros below come from this call
    // alone.
    mapper.ReleaseAll();
    Frame();
    EXPECT_TRUE(VirtualInput::GetControlKeyUp("Brake"));
    EXPECT_TRUE(VirtualInput::GetControlKeyUp("TurnOn"));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    Axes a = Read();
    EXPECT_EQ(a.horizontal, 0);
    EXPECT_EQ(a.vertical, 0);
    EXPECT_EQ(a.throttle, 0);
}

TEST_F(ControlMapperTest, Rebinding_ReplacesTheDefaultKeys) {
    ControlBindings b = ControlBindings::Defaults();
    // The buttons and axes are picked by position in the defaults; the two name checks below stop
    // the test if that order changes.
    b.buttons[2].keys = {KeyCode::B};  // Brake
    b.axes[0].positive = {KeyCode::K};  // Horizontal
    b.axes[0].negative = {KeyCode::J};
    ASSERT_EQ(b.buttons[2].name, "Brake");
    ASSERT_EQ(b.axes[0].name, "Horizontal");
    mapper.SetBindings(b);

    Keys({KeyCode::Space, KeyCode::D}, true);
    Frame();
    EXPECT_FALSE(VirtualInput::GetControlKey("Brake"));
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);  // D steers no more
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    // Space and D are still down here. If D still steered, it would cancel J and the axis would
    // read 0 instead of -1.
    Keys({KeyCode::B, KeyCode::J}, true);
    Frame();
    EXPECT_TRUE(VirtualInput::GetControlKey("Brake"));
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), -1);
}

TEST_F(ControlMapperTest, OnScreenControlsAreNotOverwrittenWhileNothingChanges) {
    Frame();
    // The HUD's own buttons and slider feed the same names.
    VirtualInput::SetButtonDown("Brake");
    // The mapper may write only what changed. If it wrote its own resting state on every Apply,
    // the next frame would set the throttle to 0 and let go of the brake.
    VirtualInput::SetAxis("Throttle", 0.7f);
    Frame();
    Frame();
    EXPECT_TRUE(VirtualInput::GetButton("Brake"));
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Throttle"), 0.7f);
}

TEST(ControlMapperDeadZone, StickIsRadialAndRescaled) {
    struct Case {
        Vector2 in;
        float deadZone;
        Vector2 out;
    };
    // The length of the stick vector is what counts, not each axis alone: (0.1, 0.1) is about 0.14
    // long and falls inside 0.2, and a length of exactly 0.2 still gives zero. (0.6, 0.8) has
    // length 1 and stays as it is, where a per-axis rule would bend it to (0.5, 0.75). (1, 1) is
    // cut back to length 1. The last row has zero length and zero dead zone, which must not end in
    // a division by zero.
    const Case cases[] = {
        {{0.1f, 0.1f}, 0.2f, {0, 0}},
        {{0.2f, 0.0f}, 0.2f, {0, 0}},
        {{0.6f, 0.0f}, 0.2f, {0.5f, 0}},
        {{0.6f, 0.8f}, 0.2f, {0.6f, 0.8f}},  // full travel on a diagonal keeps its direction
        {{1.0f, 1.0f}, 0.2f, {0.70710677f, 0.70710677f}},
        {{0.3f, -0.4f}, 0.0f, {0.3f, -0.4f}},
        {{0.0f, 0.0f}, 0.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        Vector2 v = ControlMapper::ApplyDeadZone(c.in, c.deadZone);
        EXPECT_NEAR(v.x, c.out.x, 1e-5f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(v.y, c.out.y, 1e-5f) << c.in.x << "," << c.in.y;
    }
}

// The menus read the pads themselves: a button is held while any pad holds
// it (one press when two pads press together), a press shorter than a frame
// still counts, the stick reaches Input past the dead zone, and an unplugged
// pad lets go.
TEST_F(ControlMapperTest, Pads_ReachTheEngineInputForTheMenus) {
    mapper.PadAdded(1);
    mapper.PadAdded(2);
    mapper.PadButtonChanged(1, PadButton::DPadDown, true);
    mapper.PadButtonChanged(2, PadButton::DPadDown, true);
    Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::DPadDown));
    mapper.PadButtonChanged(1, PadButton::DPadDown, false);
    Frame();
    EXPECT_TRUE(Input::GetPadButton(PadButton::DPadDown)) << "the second pad still holds it";
    EXPECT_FALSE(Input::GetPadButtonUp(PadButton::DPadDown));
    // Pad 2 is the last holder and goes without a button release, so the up edge must come from
    // the removal.
    mapper.PadRemoved(2);
    Frame();
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::DPadDown));

    mapper.PadButtonChanged(1, PadButton::A, true);
    mapper.PadButtonChanged(1, PadButton::A, false);
    Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A)) << "a tap between two frames";
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));

    struct Case {
        float raw;
        // The value expected in Input: a raw 0.2 lies on the edge and still reads as zero, while
        // full travel stays at full.
        float seen;
    } cases[] = {{0.1f, 0}, {-0.2f, 0}, {0.6f, 0.5f}, {-1, -1}};
    for (const Case& c : cases) {
        mapper.PadAxisChanged(1, PadAxis::LeftX, c.raw);
        Frame();
        EXPECT_NEAR(Input::GetPadAxis(PadAxis::LeftX), c.seen, 1e-4f) << c.raw;
    }
    // The last row left the stick at -1, so the zero below shows that unplugging clears the axis.
    mapper.PadRemoved(1);
    Frame();
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0);
}

}  // namespace
}  // namespace sky

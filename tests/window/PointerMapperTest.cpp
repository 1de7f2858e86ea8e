/*
 * Sends mouse and finger events through a PointerMapper and checks the pointers and events that
 * Input then reports. Sizes are set first, because positions are converted from window points or
 * finger fractions to pixels counted from the bottom left. Frame flushes the mapper before Input
 * starts its frame, and the tests read the results after that.
 */
#include "platform/window/PointerMapper.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sky {
namespace {

class PointerMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // Window and drawable have equal sizes here, so one point is one pixel unless a test sets
        // other sizes.
        pointers.SetSizes({1280, 720}, {1280, 720});
    }
    void TearDown() override { Input::Reset(); }
    void Frame() {
        // Flush hands over what is still pending, such as a merged move, so it must come before
        // BeginFrame for this frame to see it.
        pointers.Flush();
        Input::BeginFrame();
    }
    // Lists the phases in the order Input holds them, so a test can check order and number at
    // once.
    static std::vector<PointerPhase> Phases() {
        std::vector<PointerPhase> out;
        for (const PointerEvent& e : Input::events()) out.push_back(e.phase);
        return out;
    }

    PointerMapper pointers;
};

TEST_F(PointerMapperTest, Mouse_IsFingerZeroInPixelsFromTheBottomLeft) {
    struct Case {
        Vector2 window, drawable;
        float x, y;
        Vector2 expected;
    };
    // A mouse position means the middle of its point, scaled to pixels, with y flipped: at two
    // pixels a point, (640, 360) becomes 640.5 * 2 = 1281 and 1440 - 360.5 * 2 = 719.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, 0, 0, {0.5f, 719.5f}},
        {{1280, 720}, {1280, 720}, 1279, 719, {1279.5f, 0.5f}},
        {{1280, 720}, {2560, 1440}, 0, 0, {1, 1439}},  // HiDPI: two pixels a point
        {{1280, 720}, {2560, 1440}, 640, 360, {1281, 719}},
    };
    for (const Case& c : cases) {
        Input::Reset();
        pointers.SetSizes(c.window, c.drawable);
        pointers.MouseButton(true, c.x, c.y);
        Frame();
        ASSERT_EQ(Input::pointers().size(), 1u);
        EXPECT_EQ(Input::pointers()[0].id, 0);
        EXPECT_EQ(Input::pointers()[0].position, c.expected) << c.x << "," << c.y;
        pointers.MouseButton(false, c.x, c.y);
        Frame();
        EXPECT_TRUE(Input::pointers().empty());
    }
}

TEST_F(PointerMapperTest, Moves_MergeBetweenPressAndRelease) {
    // Five moves end at x = 40 and leave one event, at the middle of that last point.
    for (int i = 0; i < 5; ++i) pointers.MouseMoved(10.0f * i, 100);
    Frame();
    EXPECT_EQ(Phases(), std::vector<PointerPhase>{PointerPhase::Move});
    EXPECT_EQ(Input::events()[0].position.x, 40.5f);
    EXPECT_EQ(Input::mousePosition().x, 40.5f);

    pointers.MouseMoved(50, 100);
    pointers.MouseButton(true, 50, 100);
    // The two moves after the press merge into one at x = 70, but not with the move before it:
    // merging across the press would lose where the drag began.
    pointers.MouseMoved(60, 100);
    pointers.MouseMoved(70, 100);
    pointers.MouseButton(false, 70, 100);
    Frame();
    EXPECT_EQ(Phases(), (std::vector<PointerPhase>{PointerPhase::Move, PointerPhase::Down, PointerPhase::Move,
                                                   PointerPhase::Up}));
    EXPECT_EQ(Input::events()[2].position.x, 70.5f);
}

TEST_F(PointerMapperTest, Fingers_TakeTheLowestFreeIdFromOne) {
    pointers.FingerDown(1001, 0.25f, 0.25f);
    // Fingers come as fractions of the window from the top left, without the half point added for
    // the mouse: (0.25, 0.25) gives 320 and 720 - 180 = 540.
    pointers.FingerDown(1002, 0.5f, 1.0f);
    Frame();
    ASSERT_EQ(Input::pointers().size(), 2u);
    EXPECT_EQ(Input::pointers()[0].id, 1);
    EXPECT_EQ(Input::pointers()[0].position, Vector2(320, 540));
    EXPECT_EQ(Input::pointers()[1].id, 2);
    EXPECT_EQ(Input::pointers()[1].position, Vector2(640, 0));

    // This release comes before the new finger's press in the same frame, so id 1 is free again by
    // then.
    pointers.FingerUp(1001, 0.25f, 0.25f);
    pointers.FingerMoved(1002, 0.5f, 0.5f);
    pointers.FingerMoved(4242, 0.1f, 0.1f);  // began outside the window: ignored
    pointers.FingerDown(1003, 0.0f, 0.0f);
    Frame();
    ASSERT_EQ(Input::pointers().size(), 2u);
    // The finger that stayed moves to the front and the new one is appended, so the list is
    // ordered by press, not by id.
    EXPECT_EQ(Input::pointers()[0].id, 2);
    EXPECT_EQ(Input::pointers()[0].delta, Vector2(0, 360));
    EXPECT_EQ(Input::pointers()[1].id, 1);  // reused
    EXPECT_EQ(Input::pointers()[1].position, Vector2(0, 720));
}

TEST_F(PointerMapperTest, ReleaseAll_LiftsTheMouseAndEveryFinger) {
    pointers.MouseButton(true, 10, 10);
    pointers.FingerDown(7, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::pointers().size(), 2u);
    pointers.ReleaseAll();
    Frame();
    EXPECT_TRUE(Input::pointers().empty());
    // Exactly one release each for the mouse and the finger, with no moves in between.
    EXPECT_EQ(Phases(), (std::vector<PointerPhase>{PointerPhase::Up, PointerPhase::Up}));
    EXPECT_EQ(pointers.pointersDown(), 0);
    // A release the window reports later changes nothing.
    pointers.MouseButton(false, 10, 10);
    pointers.FingerUp(7, 0.5f, 0.5f);
    Frame();
    // Checks the events and not just the pointers, since a second release for a lifted pointer
    // would show only here.
    EXPECT_TRUE(Input::events().empty());
}

}  // namespace
}  // namespace sky

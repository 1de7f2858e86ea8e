/*
 * Tests the commands that work the user interface the way a player does: taps, drags, slider
 * settings and focus moves. A scene of widgets at fixed places is built for each test, with a
 * locked and a covered button that input must not get through to. Scripts send the input, and the
 * tests then read click counters, the slider value and the drag pad to see what arrived. A tap
 * that has no effect still passes, so these counters are what tell the two apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/Driver.hpp"
#include "engine/core/Core.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Ui.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

using driver::Driver;
using ::testing::HasSubstr;

// Counts drags and where they went.
class DragPad : public Component, public IDragHandler {
public:
    // Sum of the deltas, which gives the whole distance however many steps the drag is split into.
    Vector2 moved;
    int drags = 0;
    void OnDrag(PointerEventData& e) override {
        ++drags;
        moved += e.delta;
    }
};

RectTransform* Box(Entity* parent, const std::string& name, Vector2 pos, Vector2 size) {
    Entity* e = Entity::Create(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    // With both anchors and the pivot in the same corner, pos is the offset from the parent's
    // corner and sizeDelta is the plain size.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    // The image makes the box something a tap can hit. Blocker has nothing else, yet it takes the
    // taps meant for Covered.
    e->AddComponent<Image>();
    return rt;
}

// The listener keeps the clicks pointer, so the counter must outlive the button. The fixture's own
// members are passed for this.
Button* MakeButton(Entity* parent, const std::string& name, Vector2 pos, int* clicks) {
    Button* b = Box(parent, name, pos, {200, 80})->entity().AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    Text* label = Box(&b->entity(), "Label", {0, 0}, {200, 80})->entity().AddComponent<Text>();
    label->text = name;
    // The label fills the whole button, so it is left out of hit tests and the tap goes to the
    // button.
    label->raycastTarget = false;
    return b;
}

// Menu/Canvas holds: Play, Locked (not interactable), Covered under the
// Blocker panel, a Volume slider (1..2), a DragPad and a bare Spacer.
class UiCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScenes({{"Menu", [this](Scene&) {
                               Entity* root = Entity::Create("Menu");
                               Entity* canvas = Entity::Create("Canvas", root);
                               canvas->AddComponent<Canvas>();
                               MakeButton(canvas, "Play", {100, 100}, &playClicks);
                               MakeButton(canvas, "Locked", {400, 100}, &lockedClicks)->interactable = false;
                               MakeButton(canvas, "Covered", {700, 100}, &coveredClicks);
                               // Spans x 650 to 950 and y 50 to 250, which encloses Covered at 700
                               // to 900 and 100 to 180. It is created after Covered and so lies on
                               // top of it.
                               Box(canvas, "Blocker", {650, 50}, {300, 200});
                               slider = Box(canvas, "Volume", {100, 400}, {400, 40})->entity().AddComponent<Slider>();
                               slider->minValue = 1;
                               slider->maxValue = 2;
                               pad = Box(canvas, "Pad", {1000, 400}, {400, 400})->entity().AddComponent<DragPad>();
                               // Gets no RectTransform, which is what the "has no rectangle" error
                               // needs.
                               Entity::Create("Spacer", canvas);
                           }}});
    }

    int Run(const std::string& script) {
        out.str({});
        err.str({});
        Driver driver([this] { world.Frame(); }, out, err);
        return driver.RunText(script, "ui.txt");
    }

    TestWorld world;
    int playClicks = 0, lockedClicks = 0, coveredClicks = 0;
    // Set while the scene is built in SetUp, so both pointers are ready when a test starts.
    Slider* slider = nullptr;
    DragPad* pad = nullptr;
    std::ostringstream out, err;
};

TEST_F(UiCommandsTest, Click_ReachesOnlyWhatAPlayerCouldTap) {
    // The taps on Locked and Covered pass as well: click reports where the tap landed and leaves
    // it to the script to judge the effect.
    ASSERT_EQ(Run("click Menu/Canvas/Play\nclick Menu/Canvas/Play/Label\nclick Menu/Canvas/Locked\n"
                  "click Menu/Canvas/Covered"),
              Driver::kPassed)
        << err.str();
    EXPECT_EQ(playClicks, 2) << "a tap on the label lands on its button";
    EXPECT_EQ(lockedClicks, 0) << "a non-interactable button takes the tap and does nothing";
    EXPECT_EQ(coveredClicks, 0) << "the blocking panel takes the tap";
    EXPECT_THAT(out.str(), HasSubstr("lands on \"Menu/Canvas/Blocker\", which covers \"Menu/Canvas/Covered\""));

    Entity::Find("Menu/Canvas/Play")->SetActive(false);
    // Inactive widgets are also just reported in out, while a missing path or rectangle is an
    // error.
    ASSERT_EQ(Run("click Menu/Canvas/Play"), Driver::kPassed);
    EXPECT_EQ(playClicks, 2);
    EXPECT_THAT(out.str(), HasSubstr("\"Menu/Canvas/Play\" is inactive"));

    EXPECT_EQ(Run("click Menu/Canvas/Spacer"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("ui.txt:1: error: click Menu/Canvas/Spacer: \"Menu/Canvas/Spacer\" has no rectangle"));
    EXPECT_EQ(Run("click Menu/Canvas/Quit"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("nearest existing parent is \"Menu/Canvas\""));
}

TEST_F(UiCommandsTest, Slider_SetByATapWhereTheValueLies) {
    ASSERT_EQ(Run("slider Menu/Canvas/Volume 1.75"), Driver::kPassed) << err.str();
    // The value 1.75 lies three quarters of the way along the range 1 to 2. The command taps that
    // place, so the result is close and not exact.
    EXPECT_NEAR(slider->value(), 1.75f, 0.01f);
    EXPECT_EQ(Run("slider Menu/Canvas/Volume 3"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("the slider goes from 1 to 2"));
    EXPECT_EQ(Run("slider Menu/Canvas/Play 1"), Driver::kError);
    EXPECT_THAT(err.str(), HasSubstr("\"Menu/Canvas/Play\" has no Slider"));
    slider->interactable = false;
    // A working slider would drop to 1 here. The command passes all the same, and the unchanged
    // value shows that the tap had no effect.
    ASSERT_EQ(Run("slider Menu/Canvas/Volume 1"), Driver::kPassed);
    EXPECT_NEAR(slider->value(), 1.75f, 0.01f) << "a locked slider ignores the tap";
}

TEST_F(UiCommandsTest, Drag_MovesThePointerOverFrames) {
    int before = Time::frameCount;
    ASSERT_EQ(Run("drag Menu/Canvas/Pad -120 60"), Driver::kPassed) << err.str();
    EXPECT_GT(Time::frameCount - before, 2) << "a drag takes several frames";
    EXPECT_GE(pad->drags, 1);
    // The steps must add up to exactly the distance asked for, with none lost at the start or the
    // end of the drag.
    EXPECT_NEAR(pad->moved.x, -120, 1e-3);
    EXPECT_NEAR(pad->moved.y, 60, 1e-3);
}

TEST_F(UiCommandsTest, TextAndInteractable_PassOrSayWhatWasSeen) {
    // The text is looked for on the entity and then below it, so the button's own path finds the
    // words on its Label.
    ASSERT_EQ(Run("expect-text Menu/Canvas/Play Play\nexpect-text Menu/Canvas/Play/Label Play\n"
                  "expect-interactable Menu/Canvas/Play\nexpect-not-interactable Menu/Canvas/Locked"),
              Driver::kPassed)
        << err.str();
    struct Case {
        const char* line;
        int result;
        const char* message;
    };
    // A wrong value is kFailed, while a path without a fitting widget is kError, because the
    // question makes no sense there.
    const Case cases[] = {
        {"expect-text Menu/Canvas/Play Start", Driver::kFailed, "the text is \"Play\" (on \"Menu/Canvas/Play/Label\")"},
        {"expect-text Menu/Canvas/Blocker Hi", Driver::kError, "has no Text, nor has any entity below it"},
        {"expect-interactable Menu/Canvas/Locked", Driver::kFailed, "its own interactable flag is off"},
        {"expect-not-interactable Menu/Canvas/Play", Driver::kFailed, "it is interactable"},
        {"expect-interactable Menu/Canvas/Blocker", Driver::kError, "has no button, slider or scrollbar"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        EXPECT_THAT(err.str(), HasSubstr(std::string("ui.txt:1: ")));
        EXPECT_THAT(err.str(), HasSubstr(c.message)) << c.line;
    }
    // The button's own flag stays on, so the message has to name the group. A group on the button
    // itself counts too.
    Entity::Find("Menu/Canvas/Play")->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_EQ(Run("expect-interactable Menu/Canvas/Play"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("a canvas group above it turns it off"));
}

// The keys' path: the first arrow shows the focus on the most prominent
// widget, arrows pass what a finger could not press (right of Play lie the
// locked and the covered button, so the focus goes on to the slider), a
// focused slider steps, Enter clicks once, and the pad's B is the Back key.
TEST_F(UiCommandsTest, FocusAndNav_GoWhereAPlayersKeysWould) {
    // The first "nav down" just shows the focus on Volume. "nav right" then steps the slider from
    // 1 to 1.1 and does not move on, and the last "nav left" takes it back to 1. In between, the
    // press clicks Play and the focus returns to Volume.
    ASSERT_EQ(Run("nav down\nexpect-focus Menu/Canvas/Volume\nnav right\nnav down\nexpect-focus Menu/Canvas/Play\n"
                  "nav press\nnav right\nexpect-focus Menu/Canvas/Volume\nnav left"),
              Driver::kPassed)
        << err.str();
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f) << "a tenth up and a tenth down again";
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(lockedClicks + coveredClicks, 0);
    ASSERT_EQ(Run("pad B"), Driver::kPassed) << err.str();
    // Read after the script without another frame, since a key counts as down just in the frame of
    // its press.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "B has said Back by the end of the command";

    struct Case {
        const char* line;
        int result;
        const char* message;
    };
    // The rows share one focus, which starts on Volume. The refused focus commands must leave it
    // there, as the fourth row and the check after the loop show.
    const Case cases[] = {
        {"focus Menu/Canvas/Locked", Driver::kFailed, "cannot take the focus: it is not interactable: its own interactable flag is off"},
        {"focus Menu/Canvas/Covered", Driver::kFailed, "it is covered by \"Menu/Canvas/Blocker\""},
        {"focus Menu/Canvas/Blocker", Driver::kError, "has no button, slider or scrollbar to focus"},
        {"expect-focus Menu/Canvas/Play", Driver::kFailed, "the focus is on \"Menu/Canvas/Volume\""},
        {"expect-focus Menu/Canvas/Covered", Driver::kFailed, "could not take it: it is covered by"},
        {"nav sideways", Driver::kError, "nav takes up|down|left|right|press|back, got \"sideways\""},
        {"pad Z", Driver::kError, "pad takes A|B|X|Y|Start|Back|DPadUp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        EXPECT_THAT(err.str(), HasSubstr(c.message)) << c.line;
    }
    EXPECT_EQ(Run("expect-no-focus"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("the focus shows on \"Menu/Canvas/Volume\""));
    Input::QueuePointer({PointerPhase::Move, 0, {5, 5}});
    EXPECT_EQ(Run("frames 1\nexpect-no-focus\nexpect-focus Menu/Canvas/Volume"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("ui.txt:3: expect-focus Menu/Canvas/Volume: it has the focus, but the focus is hidden"));
}

}  // namespace
}  // namespace sky

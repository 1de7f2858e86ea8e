// Keys and pads on the interface: the focus moves over the widgets a finger
// could press, Enter presses through the same handlers as a tap, and the
// pad's B says Back as the Escape key does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace sky;
using namespace sky::uitest;

namespace {

void Key(TestWorld& world, KeyCode k) {
    Input::QueueKey(k, true);
    Input::QueueKey(k, false);
    world.Frame();
}

void Pad(TestWorld& world, PadButton b) {
    Input::QueuePadButton(b, true);
    Input::QueuePadButton(b, false);
    world.Frame();
}

std::string FocusName() {
    Selectable* f = EventSystem::Current().focused();
    return f ? f->entity().name : "(none)";
}

KeyCode KeyOf(char c) {
    switch (c) {
        case 'U': return KeyCode::UpArrow;
        case 'D': return KeyCode::DownArrow;
        case 'L': return KeyCode::LeftArrow;
        default: return KeyCode::RightArrow;
    }
}

// A 3×2 grid of equal buttons (A B C over D E F) and, below it, a row of
// two with a gap under C: moves in every direction, none off the edges.
struct Grid {
    Canvas* canvas = MakeCanvas();
    std::vector<Button*> buttons;
    Grid() {
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i)
            buttons.push_back(MakeButton(&canvas->entity(), names[i], {200.0f + 300.0f * static_cast<float>(i % 3),
                                                                       700.0f - 200.0f * static_cast<float>(i / 3)},
                                         {200, 100}));
        MakeButton(&canvas->entity(), "G", {200, 300}, {200, 100});
        MakeButton(&canvas->entity(), "H", {500, 300}, {200, 100});
    }
};

TEST(Focus_Moves, ByDirectionInAGridAndARow) {
    struct Case {
        const char* keys;  // U D L R
        const char* lands;
    } cases[] = {
        {"", "A"},        // the first key only shows the focus: top-left of equals
        {"R", "B"},       {"RR", "C"},  {"RRR", "C"},  // no wrap off the edge
        {"D", "D"},       {"DR", "E"},  {"RRD", "F"},  {"RRDD", "H"},  // nothing under C's column: the nearest below
        {"DD", "G"},      {"DDR", "H"}, {"DDRU", "E"}, {"U", "A"},     {"L", "A"},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Grid grid;
        world.Frame();
        EXPECT_EQ(EventSystem::Current().focused(), nullptr) << "the focus starts on nothing";
        Key(world, KeyCode::DownArrow);
        EXPECT_TRUE(EventSystem::Current().focusVisible());
        for (const char* k = c.keys; *k; ++k) Key(world, KeyOf(*k));
        EXPECT_EQ(FocusName(), c.lands) << "keys " << c.keys;
    }
}

TEST(Focus_Start, IsTheMostProminentButton) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    MakeButton(&canvas->entity(), "Settings", {100, 900}, {150, 100});
    MakeButton(&canvas->entity(), "Play", {800, 400}, {400, 160});
    MakeButton(&canvas->entity(), "Exit", {100, 100}, {150, 100});
    world.Frame();
    Key(world, KeyCode::Return);  // Enter with nothing focused only shows the focus
    EXPECT_EQ(FocusName(), "Play");
}

// The same rules as a finger: a hidden, locked, faded or covered button is
// passed by, and asking to focus one names why it cannot.
TEST(Focus_Skips, WhatAFingerCouldNotPress) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Button* a = MakeButton(&canvas->entity(), "A", {100, 500}, {100, 100});
    Button* hidden = MakeButton(&canvas->entity(), "Hidden", {300, 500}, {100, 100});
    Button* locked = MakeButton(&canvas->entity(), "Locked", {500, 500}, {100, 100});
    Button* grouped = MakeButton(&canvas->entity(), "Grouped", {700, 500}, {100, 100});
    Button* faded = MakeButton(&canvas->entity(), "Faded", {900, 500}, {100, 100});
    Button* covered = MakeButton(&canvas->entity(), "Covered", {1100, 500}, {100, 100});
    Button* flight = MakeButton(&canvas->entity(), "Flight", {100, 100}, {100, 100});
    Button* last = MakeButton(&canvas->entity(), "Last", {1500, 500}, {100, 100});
    hidden->entity().SetActive(false);
    locked->interactable = false;
    grouped->entity().AddComponent<CanvasGroup>()->interactable = false;
    faded->entity().AddComponent<CanvasGroup>()->alpha = 0;
    MakeImage(&canvas->entity(), "Sheet", {1080, 480}, {140, 140});
    world.Frame();

    auto& es = EventSystem::Current();
    ASSERT_TRUE(es.SetFocus(a));
    Key(world, KeyCode::RightArrow);
    EXPECT_EQ(FocusName(), "Last");
    Key(world, KeyCode::LeftArrow);
    EXPECT_EQ(FocusName(), "A");

    flight->navigable = false;
    struct Case {
        Button* button;
        const char* why;
    } cases[] = {
        {hidden, "inactive"},
        {locked, "its own interactable flag is off"},
        {grouped, "a canvas group above it turns it off"},
        {faded, "faded out"},
        {covered, "covered by \"Canvas/Sheet\""},
        {flight, "left out of key and pad navigation"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(es.SetFocus(c.button, &why)) << c.button->entity().name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.button->entity().name << ": " << why;
        EXPECT_EQ(FocusName(), "A") << "a refused focus leaves it where it was";
    }

    // A button that gets locked while focused hands the focus on.
    es.SetFocus(last);
    last->interactable = false;
    world.Frame();
    EXPECT_EQ(FocusName(), "A");
}

// An open popup's backdrop covers the screen under it: the focus starts in
// the popup, cannot leave it, and comes back to the screen when it closes.
TEST(Focus_Modal, ThePopupTrapsTheFocus) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Button* play = MakeButton(&canvas->entity(), "Play", {800, 100}, {300, 150});
    MakeButton(&canvas->entity(), "Left", {100, 500}, {200, 100});
    MakeButton(&canvas->entity(), "Right", {1600, 500}, {200, 100});
    RectTransform* popup = MakeRect(&canvas->entity(), "Popup", {0, 0}, {1920, 1080});
    popup->entity().AddComponent<Image>();  // the dim backdrop
    Counted yes;
    MakeButton(&popup->entity(), "Yes", {600, 500}, {200, 100}, &yes);
    MakeButton(&popup->entity(), "No", {1100, 500}, {200, 100});
    world.Frame();

    Key(world, KeyCode::LeftArrow);
    EXPECT_EQ(FocusName(), "Yes");
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::UpArrow, KeyCode::DownArrow}) {
        Key(world, k);
        EXPECT_EQ(FocusName(), "Yes") << Input::NameOf(k);
    }
    Key(world, KeyCode::RightArrow);
    Key(world, KeyCode::RightArrow);
    EXPECT_EQ(FocusName(), "No");
    std::string why;
    EXPECT_FALSE(EventSystem::Current().SetFocus(play, &why));
    EXPECT_NE(why.find("covered by \"Canvas/Popup\""), std::string::npos) << why;

    popup->entity().SetActive(false);
    world.Frame();
    EXPECT_EQ(FocusName(), "Play");
    EXPECT_EQ(yes.clicks, 0);
}

// Enter and the pad's A go the way of a tap: press, release and click once
// each, and only on a button a finger could press.
TEST(Focus_Press, EnterAndAPressExactlyOnce) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Counted counts;
    Button* b = MakeButton(&canvas->entity(), "Go", {800, 400}, {300, 150}, &counts);
    world.Frame();

    Key(world, KeyCode::Return);
    EXPECT_EQ(counts.clicks, 0) << "the first Enter shows the focus and presses nothing";
    Key(world, KeyCode::Return);
    EXPECT_EQ(counts.presses, 1);
    EXPECT_EQ(counts.releases, 1);
    EXPECT_EQ(counts.clicks, 1);
    EXPECT_FALSE(b->isPressed());
    Pad(world, PadButton::A);
    EXPECT_EQ(counts.clicks, 2);

    // The mouse takes over: the focus hides, and the next Enter only shows it.
    Input::QueuePointer({PointerPhase::Move, 0, {10, 10}});
    world.Frame();
    EXPECT_FALSE(EventSystem::Current().focusVisible());
    Key(world, KeyCode::Return);
    EXPECT_EQ(counts.clicks, 2);
    EXPECT_TRUE(EventSystem::Current().focusVisible());

    // A finger a key put on a control is no hand on the screen.
    Input::QueuePointer({PointerPhase::Down, Input::kFirstKeyFinger, {10, 10}});
    Input::QueuePointer({PointerPhase::Up, Input::kFirstKeyFinger, {10, 10}});
    world.Frame();
    EXPECT_TRUE(EventSystem::Current().focusVisible());

    b->interactable = false;
    Key(world, KeyCode::Return);
    Key(world, KeyCode::Return);
    EXPECT_EQ(counts.clicks, 2) << "a locked button takes no Enter";
}

TEST(Focus_Slider, LeftAndRightMoveAFocusedSlider) {
    struct Case {
        Slider::Direction direction;
        bool wholeNumbers;
        KeyCode key;
        float after;  // from 5 on 0..10
    } cases[] = {
        {Slider::Direction::LeftToRight, false, KeyCode::RightArrow, 6},
        {Slider::Direction::LeftToRight, false, KeyCode::LeftArrow, 4},
        {Slider::Direction::RightToLeft, false, KeyCode::RightArrow, 4},
        {Slider::Direction::LeftToRight, true, KeyCode::RightArrow, 6},
        {Slider::Direction::BottomToTop, false, KeyCode::UpArrow, 6},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Canvas* canvas = MakeCanvas();
        RectTransform* track = MakeRect(&canvas->entity(), "Volume", {700, 500}, {400, 60});
        track->entity().AddComponent<Image>();
        auto* slider = track->entity().AddComponent<Slider>();
        slider->direction = c.direction;
        slider->minValue = 0;
        slider->maxValue = 10;
        slider->wholeNumbers = c.wholeNumbers;
        slider->SetValueWithoutNotify(5);
        int heard = 0;
        slider->onValueChanged.AddListener([&heard](float) { ++heard; });
        world.Frame();
        ASSERT_TRUE(EventSystem::Current().SetFocus(slider));
        Key(world, c.key);
        EXPECT_FLOAT_EQ(slider->value(), c.after) << Input::NameOf(c.key);
        EXPECT_EQ(heard, 1);
        Key(world, KeyCode::Return);
        EXPECT_FLOAT_EQ(slider->value(), c.after) << "Enter leaves a slider alone";
    }

    // Across its travel the arrows move the focus on.
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* track = MakeRect(&canvas->entity(), "Volume", {700, 500}, {400, 60});
    track->entity().AddComponent<Image>();
    auto* slider = track->entity().AddComponent<Slider>();
    MakeButton(&canvas->entity(), "Close", {800, 200}, {200, 100});
    world.Frame();
    EventSystem::Current().SetFocus(slider);
    Key(world, KeyCode::DownArrow);
    EXPECT_EQ(FocusName(), "Close");
}

TEST(Focus_Repeat, AHeldArrowRepeatsAfterADelay) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    for (int i = 0; i < 8; ++i)
        MakeButton(&canvas->entity(), std::string(1, static_cast<char>('A' + i)), {100.0f + 220.0f * static_cast<float>(i), 500},
                   {200, 100});
    world.Frame();
    auto& es = EventSystem::Current();
    es.SetFocus(canvas->entity().FindChild("A")->GetComponent<Button>());
    Input::QueueKey(KeyCode::RightArrow, true);
    world.Frame(0.1);
    EXPECT_EQ(FocusName(), "B");
    world.RealSeconds(0.3, 0.1);
    EXPECT_EQ(FocusName(), "B") << "not before the delay";
    world.RealSeconds(0.5, 0.1);
    EXPECT_EQ(FocusName(), "D") << "then every repeat interval";
    Input::QueueKey(KeyCode::RightArrow, false);
    world.RealSeconds(1.0, 0.1);
    EXPECT_EQ(FocusName(), "D");

    // The pad's stick pushed past its threshold moves once, then repeats the same way.
    Input::SetPadAxis(PadAxis::LeftX, -0.9f);
    world.Frame(0.1);
    EXPECT_EQ(FocusName(), "C");
    Input::SetPadAxis(PadAxis::LeftX, -0.3f);  // back inside
    world.RealSeconds(1.0, 0.1);
    EXPECT_EQ(FocusName(), "C");
    Input::SetPadAxis(PadAxis::LeftX, 0);
}

// B is the Back key where no flight control is in reach. Over the flight
// controls the pad's buttons and the arrows are theirs, and only Enter shows
// the focus and presses, until a panel covers them.
TEST(Focus_Back, PadBIsEscapeUnlessFlightControlsAreInReach) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Counted brakes, pauses;
    Button* brake = MakeButton(&canvas->entity(), "Brake", {1600, 100}, {200, 200}, &brakes);
    brake->navigable = false;
    MakeButton(&canvas->entity(), "Pause", {100, 900}, {100, 100}, &pauses);
    world.Frame();

    Pad(world, PadButton::B);
    world.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "B brakes in flight";
    Pad(world, PadButton::DPadUp);
    Key(world, KeyCode::UpArrow);
    EXPECT_EQ(EventSystem::Current().focused(), nullptr) << "the d-pad and the arrows steer";
    Key(world, KeyCode::Return);
    EXPECT_EQ(FocusName(), "Pause");
    Key(world, KeyCode::Return);
    EXPECT_EQ(pauses.clicks, 1);

    Counted resumes;
    RectTransform* panel = MakeRect(&canvas->entity(), "PausePanel", {0, 0}, {1920, 1080});
    panel->entity().AddComponent<Image>();
    MakeButton(&panel->entity(), "Resume", {800, 500}, {300, 120}, &resumes);
    world.Frame();
    Pad(world, PadButton::B);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "a frame later, as a press";
    world.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "and let go in the same frame";
    Pad(world, PadButton::DPadDown);
    EXPECT_EQ(FocusName(), "Resume");
    panel->entity().SetActive(false);  // what Resume does
    world.Frame();
    EXPECT_FALSE(EventSystem::Current().focusVisible()) << "back in flight the focus hides";
    panel->entity().SetActive(true);
    world.Frame();
    Pad(world, PadButton::DPadDown);
    EXPECT_EQ(FocusName(), "Resume");
    Pad(world, PadButton::A);
    EXPECT_EQ(resumes.clicks, 1);
    EXPECT_EQ(brakes.presses, 0);
}

TEST(Focus_Scene, ASceneSwitchForgetsTheFocus) {
    TestWorld world;
    auto build = [](Scene&) { MakeButton(&MakeCanvas()->entity(), "Only", {800, 400}, {300, 150}); };
    world.LoadScenes({{"One", build}, {"Two", build}});
    world.Frame();
    Key(world, KeyCode::DownArrow);
    ASSERT_EQ(FocusName(), "Only");
    SceneManager::LoadScene(1);
    world.Frame();
    world.Frame();
    EXPECT_EQ(EventSystem::Current().focused(), nullptr);
    EXPECT_FALSE(EventSystem::Current().focusVisible());
}

// The ring is drawn right after the focused widget and only while the focus shows.
TEST(Focus_Ring, DrawnAroundTheFocusedWidgetWhileKeysAreInUse) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Button* go = MakeButton(&canvas->entity(), "Go", {800, 400}, {300, 150});
    MakeImage(&canvas->entity(), "After", {0, 0}, {10, 10});
    world.Frame();
    std::vector<UiDrawItem> items;
    UiDrawList::Build(items);
    const std::size_t plain = items.size();
    EventSystem::Current().SetFocus(go);
    UiDrawList::Build(items);
    ASSERT_EQ(items.size(), plain + 16);  // the edge and the band: four sides and four corners each
    EXPECT_EQ(items[1].entity, nullptr);
    EXPECT_EQ(items.back().entity, canvas->entity().FindChild("After"));
    // Around the button (800..1100 × 400..550) on every side, over none of its face.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = 1; i <= 16; ++i) {
        const auto& c = items[i].clipped ? items[i].clipCorners : items[i].corners;  // bottom-left … top-right at [2]
        x0 = std::min(x0, c[0].x);
        y0 = std::min(y0, c[0].y);
        x1 = std::max(x1, c[2].x);
        y1 = std::max(y1, c[2].y);
        const bool overCentre = c[0].x < 950 && c[2].x > 950 && c[0].y < 475 && c[2].y > 475;
        EXPECT_FALSE(overCentre) << i;
        const bool overFaceMiddle = c[0].x < 1050 && c[2].x > 850 && c[0].y < 500 && c[2].y > 450;
        EXPECT_FALSE(overFaceMiddle) << i;
    }
    EXPECT_LT(x0, 800);
    EXPECT_LT(y0, 400);
    EXPECT_GT(x1, 1100);
    EXPECT_GT(y1, 550);
    Input::QueuePointer({PointerPhase::Move, 0, {10, 10}});
    world.Frame();
    UiDrawList::Build(items);
    EXPECT_EQ(items.size(), plain);
}

}  // namespace

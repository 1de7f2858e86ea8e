/*
 * Checks which entity a pointer finds and which handlers then hear about it. The raycast tests
 * mostly ask EventSystem directly for the topmost entity under a screen point, varying canvas
 * order, hierarchy, transforms and group flags, and need no frame for such changes to count. The
 * button and handler tests send Down, Move and Up, or a whole Tap, and read their counters after a
 * frame has run. Each test builds its own TestWorld before any canvas.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/UiTestKit.hpp"

using namespace sky;
using namespace sky::uitest;

namespace {

// Three canvases, created out of sort order so sortOrder, not creation, decides:
//   Top (sort 5):    Overlay (300,300 200×200)
//   Main (sort 0):   Back (0,0 400×400), Front (100,100 100×100) with child Badge (+20,+20 20×20)
//   Under (sort -1): Floor, the whole screen
struct Layers {
    // Members are initialised in the order they are declared, so the canvases must stay above the
    // images that use them as parents, and front above badge.
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* main = MakeCanvas("Main", 0);
    Canvas* under = MakeCanvas("Under", -1);
    Image* overlay = MakeImage(&top->entity(), "Overlay", {300, 300}, {200, 200});
    Image* back = MakeImage(&main->entity(), "Back", {0, 0}, {400, 400});
    Image* front = MakeImage(&main->entity(), "Front", {100, 100}, {100, 100});
    // Placed relative to Front, so on screen it covers 120 to 140 on both axes.
    Image* badge = MakeImage(&front->entity(), "Badge", {20, 20}, {20, 20});
    Image* floor = MakeImage(&under->entity(), "Floor", {0, 0}, {1920, 1080});
};

TEST(EventSystem_Raycast, PicksTheTopmostTarget) {
    TestWorld world;
    Layers l;
    struct Case {
        Vector2 at;
        Entity* expect;
    } cases[] = {
        {{50, 50}, &l.back->entity()},       // only the back panel
        {{150, 150}, &l.front->entity()},    // later sibling over earlier
        {{125, 125}, &l.badge->entity()},    // child over its parent
        {{350, 350}, &l.overlay->entity()},  // higher sort order over the main canvas
        {{1000, 900}, &l.floor->entity()},   // lowest canvas still takes what nothing covers
    };
    auto& es = EventSystem::Current();
    for (const Case& c : cases) EXPECT_EQ(es.Raycast(c.at), c.expect) << c.at.x << "," << c.at.y;

    // Lifts Under from -1 to 10, above Main at 0 and Top at 5, so its full-screen Floor covers
    // everything.
    l.under->sortOrder = 10;
    EXPECT_EQ(es.Raycast({150, 150}), &l.floor->entity()) << "sort order is read on every ray";
    l.under->entity().SetActive(false);
    EXPECT_EQ(es.Raycast({150, 150}), &l.front->entity());
    EXPECT_EQ(es.Raycast({-5, -5}), nullptr);
}

TEST(EventSystem_Raycast, RaysFollowScaleAndRotation) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    // A 200×20 bar centred at (500, 500), turned upright; a 40×40 box at
    // (900, 500) doubled; both inside a panel that is itself halved and moved.
    RectTransform* panel = MakeRect(&canvas->entity(), "Panel", {0, 0}, {1920, 1080});
    Image* bar = MakeImage(&panel->entity(), "Bar", {400, 490}, {200, 20});
    // With the pivot in the middle, anchoredPosition names the centre, and turning or scaling
    // happens around it. Changing the pivot shifts the rectangle, so the position is set again
    // afterwards.
    bar->rectTransform()->pivot = {0.5f, 0.5f};
    bar->rectTransform()->anchoredPosition = {500, 500};
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    Image* box = MakeImage(&panel->entity(), "Box", {0, 0}, {40, 40});
    box->rectTransform()->pivot = {0.5f, 0.5f};
    box->rectTransform()->anchoredPosition = {900, 500};
    box->transform().SetLocalScale({2, 2, 1});

    // Upright, the bar spans x 490 to 510 and y 400 to 600, so 90 above the centre hits and 90 to
    // the side misses. The doubled box is 80 wide and reaches from 860 to 940.
    struct Case {
        Vector2 at;
        Entity* expect;
    } cases[] = {
        {{500, 590}, &bar->entity()}, {{590, 500}, nullptr},       // upright now
        {{935, 500}, &box->entity()}, {{945, 500}, nullptr},       // doubled: reaches 40 out
    };
    auto& es = EventSystem::Current();
    for (const Case& c : cases) EXPECT_EQ(es.Raycast(c.at), c.expect) << c.at.x << "," << c.at.y;

    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    panel->anchoredPosition = {100, 0};
    // The box centre moves to 100 + 900 × 0.5 = 550, and its reach halves from 40 to 20, so 15
    // beside the centre hits and 25 misses.
    EXPECT_EQ(es.Raycast({100 + 450 + 15, 250}), &box->entity()) << "the parent's scale applies too";
    EXPECT_EQ(es.Raycast({100 + 450 + 25, 250}), nullptr);
    // The bar's centre is now (350, 250) and its upright half-length 100 × 0.5 = 50, so 45 above
    // still hits.
    EXPECT_EQ(es.Raycast({100 + 250, 250 + 45}), &bar->entity());
}

TEST(EventSystem_Raycast, OnlyActiveEnabledTargetsTakeRays) {
    struct Case {
        const char* what;
        void (*change)(Layers&);
        bool frontStillHit;
    } cases[] = {
        {"entity inactive", [](Layers& l) { l.front->entity().SetActive(false); }, false},
        {"image disabled", [](Layers& l) { l.front->SetEnabled(false); }, false},
        {"raycastTarget off", [](Layers& l) { l.front->raycastTarget = false; }, false},
        {"group lets rays pass",
         [](Layers& l) { l.front->entity().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"group above lets rays pass",
         [](Layers& l) { l.main->entity().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"disabled group changes nothing",
         [](Layers& l) {
             auto* g = l.front->entity().AddComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             // While enabled, this group would let the ray through, as in the case further up;
             // disabled, its flag must not count.
             g->SetEnabled(false);
         },
         true},
        {"invisible group still blocks", [](Layers& l) { l.front->entity().AddComponent<CanvasGroup>()->alpha = 0; },
         true},
        {"transparent image still blocks", [](Layers& l) { l.front->color.a = 0; }, true},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps one change from leaking into the next.
        TestWorld world;
        Layers l;
        c.change(l);
        // This point lies inside Front but outside Badge, which ends at 140, so the child cannot
        // take the ray in Front's place.
        Entity* hit = EventSystem::Current().Raycast({150, 150});
        if (c.frontStillHit) {
            EXPECT_EQ(hit, &l.front->entity()) << c.what;
        } else {
            // Nothing of Front's takes the ray; what lies beneath does.
            EXPECT_NE(hit, &l.front->entity()) << c.what;
            // Not compared with Back, because the group on the Main canvas lets rays through Back
            // as well, and then Floor takes them.
            EXPECT_NE(hit, nullptr) << c.what;
        }
    }
}

TEST(EventSystem_Raycast, GroupThatPassesRaysSendsTapsToWhatIsBelow) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Counted below, above;
    MakeButton(&canvas->entity(), "Below", {0, 0}, {200, 200}, &below);
    Button* top = MakeButton(&canvas->entity(), "Above", {0, 0}, {200, 200}, &above);
    // Above covers the same rectangle and is the later sibling, so without this group it would
    // take the tap.
    top->entity().AddComponent<CanvasGroup>()->blocksRaycasts = false;

    Tap(world, {100, 100});
    EXPECT_EQ(below.clicks, 1);
    EXPECT_EQ(above.clicks, 0);
}

TEST(EventSystem_Raycast, SeesHierarchyChanges) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* left = MakeRect(&canvas->entity(), "Left", {0, 0}, {500, 500});
    RectTransform* right = MakeRect(&canvas->entity(), "Right", {1000, 0}, {500, 500});
    Image* a = MakeImage(&left->entity(), "A", {0, 0}, {100, 100});
    auto& es = EventSystem::Current();
    ASSERT_EQ(es.Raycast({50, 50}), &a->entity());

    // Replaced within one frame by a new widget in the same place.
    Destroy(&a->entity());
    // Runs the frame in which the destroyed entity goes away, before its replacement is made.
    world.Frame();
    Image* b = MakeImage(&left->entity(), "B", {0, 0}, {100, 100});
    // A target remembered from the earlier ray would give the wrong entity here.
    EXPECT_EQ(es.Raycast({50, 50}), &b->entity());

    // Moved to another parent: laid out in the new one.
    b->entity().SetParent(&right->entity(), false);
    EXPECT_EQ(es.Raycast({50, 50}), nullptr);
    // With false the local placement is kept, not the place on screen, so B now covers x 1000 to
    // 1100 under Right.
    EXPECT_EQ(es.Raycast({1050, 50}), &b->entity());

    // A graphic, and a rectangle, added later.
    Entity* late = Entity::Create("Late", &right->entity());
    late->AddComponent<Image>();
    EXPECT_EQ(es.Raycast({1250, 250}), late) << "no rectangle of its own: covers its parent";
    auto* rt = late->AddComponent<RectTransform>();
    // Anchors and pivot all sit in the parent's lower-left corner, so the position is a plain
    // offset from it: the rectangle runs from (1400, 400) to (1410, 410), and the centre of Right
    // is no longer covered.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {400, 400};
    rt->sizeDelta = {10, 10};
    EXPECT_EQ(es.Raycast({1250, 250}), nullptr);
    EXPECT_EQ(es.Raycast({1405, 405}), late);
}

// A blocked button still stops the ray: it hears nothing itself, and the button beneath gets
// nothing either. It must hold both for the button's own flag and for one inherited from a group
// above it.
TEST(EventSystem_Button, NonInteractableSwallowsTheRay) {
    struct Case {
        const char* what;
        void (*block)(Button& top, Entity& panel);
    } cases[] = {
        {"button itself", [](Button& top, Entity&) { top.interactable = false; }},
        {"canvas group above",
         [](Button&, Entity& panel) { panel.AddComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Canvas* canvas = MakeCanvas();
        Counted below, above;
        MakeButton(&canvas->entity(), "Below", {0, 0}, {200, 200}, &below);
        RectTransform* panel = MakeRect(&canvas->entity(), "Panel", {0, 0}, {200, 200});
        Button* top = MakeButton(&panel->entity(), "Above", {0, 0}, {200, 200}, &above);
        c.block(*top, panel->entity());

        Tap(world, {100, 100});
        // Summing the counters checks them all at once, since they only ever count up from zero.
        EXPECT_EQ(above.clicks + above.presses + above.releases, 0) << c.what;
        EXPECT_EQ(below.clicks + below.presses, 0) << c.what << ": the ray must not pass through";
        EXPECT_FALSE(top->IsInteractable()) << c.what;

        // One more frame lets the button settle on its disabled tint before it is read.
        world.Frame();
        EXPECT_EQ(top->targetGraphic->tint(), top->colors.disabledColor) << c.what;
    }
}

TEST(EventSystem_Button, PressReleaseAndClick) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Counted a, b;
    Button* ba = MakeButton(&canvas->entity(), "A", {0, 0}, {100, 100}, &a);
    MakeButton(&canvas->entity(), "B", {300, 0}, {100, 100}, &b);

    Down({50, 50});
    world.Frame();
    EXPECT_EQ(a.presses, 1);
    EXPECT_EQ(a.releases, 0);
    EXPECT_TRUE(ba->isPressed());
    EXPECT_EQ(ba->targetGraphic->tint(), ba->colors.pressedColor);

    world.Frames(3);  // held: nothing more happens
    EXPECT_EQ(a.presses, 1);
    Up({50, 50});
    world.Frame();
    EXPECT_EQ(a.releases, 1);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(ba->targetGraphic->tint(), ba->colors.normalColor);

    // Pressed on A, let go over B: A hears its release, nobody is clicked.
    Down({50, 50});
    Move({350, 50});
    Up({350, 50});
    // All three events wait for this one frame, so they must be handled singly and in order; going
    // by the last pointer state alone would miss the press on A.
    world.Frame();
    EXPECT_EQ(a.presses, 2);
    EXPECT_EQ(a.releases, 2);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.presses + b.releases + b.clicks, 0);
}

TEST(EventSystem_Button, ClickReachesTheButtonThroughItsLabel) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Counted counts;
    Button* b = MakeButton(&canvas->entity(), "Play", {0, 0}, {200, 80}, &counts);
    RectTransform* label = MakeRect(&b->entity(), "Label", {0, 0}, {200, 80});
    label->entity().AddComponent<Text>()->text = "Play";

    Vector2 centre;
    ASSERT_TRUE(RectTransformUtility::ScreenCenterOf(&b->entity(), centre));
    // Makes sure the label, not the button, is what the ray finds; otherwise the click would not
    // show that events climb to the parent.
    ASSERT_EQ(EventSystem::Current().Raycast(centre), &label->entity());
    Tap(world, centre);
    EXPECT_EQ(counts.clicks, 1);
}

TEST(EventSystem_Button, HeldButtonsOnTwoFingersAreIndependent) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Counted left, right;
    MakeButton(&canvas->entity(), "Left", {0, 0}, {100, 100}, &left);
    MakeButton(&canvas->entity(), "Right", {500, 0}, {100, 100}, &right);

    // The second argument tells the pointers apart. Each needs its own record of what it pressed,
    // so lifting finger 2 must not release what finger 1 holds.
    Down({50, 50}, 1);
    Down({550, 50}, 2);
    world.Frame();
    Up({550, 50}, 2);
    world.Frame();
    EXPECT_EQ(right.releases, 1);
    EXPECT_EQ(left.releases, 0) << "the other finger still holds its button";
    Up({50, 50}, 1);
    world.Frame();
    EXPECT_EQ(left.releases, 1);
    EXPECT_EQ(left.clicks, 1);
}

// A stick like the game's: the pointer's place in the background, as -1..1 per axis.
class Stick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Vector2 input;
    std::vector<PointerEventData> seen;
    // A press steers at once, without waiting for the first movement.
    void OnPointerDown(PointerEventData& e) override { OnDrag(e); }
    void OnDrag(PointerEventData& e) override {
        seen.push_back(e);
        Vector2 p;
        auto* rt = GetComponent<RectTransform>();
        // When the point cannot be mapped into the rectangle, input keeps its last value, though
        // the event has been recorded.
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, e.position, e.pressEventCamera, p)) return;
        Rect r = rt->rect();
        // p is measured from the pivot, here the centre, so half the width counts as 1: a press at
        // x 250 with the centre at 200 gives 2 × 50 / 200 = 0.5. Clamping the length, not each
        // axis, keeps diagonals within the circle.
        input = Vector2::ClampMagnitude({2 * p.x / r.width, 2 * p.y / r.height}, 1);
    }
    void OnPointerUp(PointerEventData& e) override {
        seen.push_back(e);
        input = {};
    }
};

TEST(EventSystem_Handlers, AnyComponentTakesPointerEvents) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* bg = MakeRect(&canvas->entity(), "Stick", {100, 100}, {200, 200});
    bg->pivot = {0.5f, 0.5f};
    bg->anchoredPosition = {200, 200};  // centre at (200, 200)
    bg->entity().AddComponent<Image>();
    auto* stick = bg->entity().AddComponent<Stick>();

    Down({250, 200});
    world.Frame();
    EXPECT_FLOAT_EQ(stick->input.x, 0.5f);
    EXPECT_FLOAT_EQ(stick->input.y, 0.0f);
    // Pressing without moving gives a single event, with no extra drag.
    ASSERT_EQ(stick->seen.size(), 1u);
    EXPECT_EQ(stick->seen[0].pointerPress, &bg->entity());
    EXPECT_EQ(stick->seen[0].pressPosition, Vector2(250, 200));

    // Dragging far up and out of the background still steers, capped at length 1.
    Move({260, 200});
    Move({200, 900});
    world.Frame();
    // Unclamped this would be 2 × 700 / 200 = 7.
    EXPECT_NEAR(stick->input.y, 1.0f, 1e-5f);
    // One press and two moves: moves within the same frame are delivered separately, not merged
    // into one.
    ASSERT_EQ(stick->seen.size(), 3u);
    EXPECT_TRUE(stick->seen[2].dragging);
    // Measured from the previous event at (260, 200), not from the press: 200 - 260 = -60 and 900
    // - 200 = 700.
    EXPECT_EQ(stick->seen[2].delta, Vector2(-60, 700));
    EXPECT_EQ(stick->seen[2].pressPosition, Vector2(250, 200));

    Up({200, 900});
    world.Frame();
    EXPECT_EQ(stick->input, Vector2());

    // A disabled component hears nothing.
    stick->SetEnabled(false);
    // Empties the record of the earlier press, drags and release, so that anything found below
    // must be new.
    stick->seen.clear();
    Down({250, 200});
    world.Frame();
    EXPECT_TRUE(stick->seen.empty());
}

class Hover : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    int enters = 0, exits = 0;
    void OnPointerEnter(PointerEventData&) override { ++enters; }
    void OnPointerExit(PointerEventData&) override { ++exits; }
};

TEST(EventSystem_Handlers, EnterAndExitFollowTheMouse) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    Image* panel = MakeImage(&canvas->entity(), "Panel", {0, 0}, {400, 400});
    Image* item = MakeImage(&panel->entity(), "Item", {0, 0}, {100, 100});
    auto* onPanel = panel->entity().AddComponent<Hover>();
    auto* onItem = item->entity().AddComponent<Hover>();

    // No button is pressed in this test; movement alone has to bring the enter and exit events.
    Move({300, 300}, 0);
    world.Frame();
    Move({50, 50}, 0);  // into the child: the panel is not left
    world.Frame();
    // Still one after the move to the child, so the panel was not entered a second time either.
    EXPECT_EQ(onPanel->enters, 1);
    EXPECT_EQ(onPanel->exits, 0);
    EXPECT_EQ(onItem->enters, 1);
    // Leaves the child and the panel in a single step, and each must hear exactly one exit.
    Move({1000, 1000}, 0);
    world.Frame();
    EXPECT_EQ(onItem->exits, 1);
    EXPECT_EQ(onPanel->exits, 1);
}

}  // namespace

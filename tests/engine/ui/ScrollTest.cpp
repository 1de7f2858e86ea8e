#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestKit.hpp"

using namespace sky;
using namespace sky::uitest;

namespace {

TEST(Scrollbar_Value, Clamped) {
    TestWorld world;
    auto* bar = MakeRect(&MakeCanvas()->entity(), "Bar", {0, 0}, {20, 400})->entity().AddComponent<Scrollbar>();
    int heard = 0;
    bar->onValueChanged.AddListener([&](float) { ++heard; });
    struct Case {
        float set, expect;
    } cases[] = {{0.8f, 0.8f}, {1.2f, 1}, {-0.2f, 0}, {-0.2f, 0}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->value(), c.expect) << c.set;
    }
    EXPECT_EQ(heard, 4) << "setting the clamped value again is no change";
    bar->SetSize(3);
    EXPECT_FLOAT_EQ(bar->size(), 1);
}

TEST(Scrollbar_Drag, HandleFollowsThePointer) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* root = MakeRect(&canvas->entity(), "Scrollbar", {0, 0}, {20, 400});
    root->entity().AddComponent<Image>();
    RectTransform* area = MakeRect(&root->entity(), "Sliding Area", {0, 0}, {0, 0});
    area->StretchToParent();
    RectTransform* handle = MakeRect(&area->entity(), "Handle", {0, 0}, {0, 0});
    handle->StretchToParent();
    handle->entity().AddComponent<Image>();
    auto* bar = root->entity().AddComponent<Scrollbar>();
    bar->handleRect = handle;
    bar->SetSize(0.25f);  // a 100-unit handle on a 300-unit travel
    bar->SetValue(0);
    EXPECT_FLOAT_EQ(handle->GetWorldCorners()[0].y, 0);

    // Grab the handle 10 above its centre and move up 150: half the travel.
    Down({10, 60});
    Move({10, 210});
    Up({10, 210});
    world.Frame();
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_FLOAT_EQ(handle->GetWorldCorners()[0].y, 150);

    // Pressing the bar above the handle brings the handle's centre there (clamped at the end).
    Tap(world, {10, 390});
    EXPECT_FLOAT_EQ(bar->value(), 1);
}

// A 400-high view over a 1000-high list anchored at its top, with a button
// in the list and a vertical scrollbar beside it.
struct List {
    ScrollRect* scroll;
    RectTransform* content;
    Scrollbar* bar;
    Counted item;
    List() {
        Canvas* canvas = MakeCanvas();
        RectTransform* view = MakeRect(&canvas->entity(), "Scroll View", {100, 100}, {300, 400});
        view->entity().AddComponent<Image>();
        view->entity().AddComponent<Mask>();
        content = MakeRect(&view->entity(), "Content", {0, 0}, {300, 1000});
        content->anchorMin = content->anchorMax = {0, 1};
        content->pivot = {0, 1};
        MakeButton(&content->entity(), "Item", {0, 900}, {300, 100}, &item);
        bar = MakeRect(&canvas->entity(), "Scrollbar", {400, 100}, {20, 400})->entity().AddComponent<Scrollbar>();
        scroll = view->entity().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->verticalScrollbar = bar;
    }
};

TEST(ScrollRect_Drag, MovesContentWithinItsBounds) {
    TestWorld world;
    List l;
    world.Frame();
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 1) << "starts at the top";
    EXPECT_FLOAT_EQ(l.bar->value(), 1);
    EXPECT_FLOAT_EQ(l.bar->size(), 0.4f);

    // Drag up 300 starting on the list's button: the list scrolls, the button is not clicked.
    Down({200, 450});
    Move({200, 600});
    Move({200, 750});
    Up({200, 750});
    world.Frame();
    EXPECT_FLOAT_EQ(l.content->anchoredPosition.y, 300);
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(l.bar->value(), 0.5f);
    EXPECT_EQ(l.item.clicks, 0);
    EXPECT_EQ(l.item.presses, l.item.releases) << "the button is let go when the list takes over";

    // Far past the end: the content's bottom stops at the view's bottom.
    Down({200, 150});
    Move({200, 1000});
    Up({200, 1000});
    world.Frame();
    EXPECT_FLOAT_EQ(l.content->anchoredPosition.y, 600);
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 0);

    // The scrollbar drives the list back.
    l.bar->SetValue(1);
    EXPECT_FLOAT_EQ(l.content->anchoredPosition.y, 0);
}

TEST(ScrollRect_Drag, TapsStillReachTheList) {
    TestWorld world;
    List l;
    world.Frame();
    Tap(world, {200, 450});
    EXPECT_EQ(l.item.clicks, 1);
    // Outside the mask the item neither draws nor takes rays.
    l.content->anchoredPosition.y = 600;  // the item is now above the view
    Tap(world, {200, 1050});
    EXPECT_EQ(l.item.clicks, 1);
}

TEST(ScrollRect_Drag, DisabledDoesNotScroll) {
    TestWorld world;
    List l;
    world.Frame();
    l.scroll->SetEnabled(false);
    Down({200, 450});
    Move({200, 750});
    Up({200, 750});
    world.Frame();
    EXPECT_FLOAT_EQ(l.content->anchoredPosition.y, 0);
}

}  // namespace

namespace {

// Parts of widgets destroyed on their own: the widgets go on without them.
TEST(Widgets_Parts, DestroyedPartsAreLetGo) {
    TestWorld world;
    List l;
    Canvas* canvas = MakeCanvas("Second");
    Button* button = MakeButton(&canvas->entity(), "Button", {1000, 0}, {100, 100});
    RectTransform* sliderRect = MakeRect(&canvas->entity(), "Slider", {1000, 500}, {400, 40});
    RectTransform* fill = MakeRect(&sliderRect->entity(), "Fill", {0, 0}, {0, 0});
    auto* slider = sliderRect->entity().AddComponent<Slider>();
    slider->fillRect = fill;
    world.Frame();

    Destroy(button->targetGraphic);
    Destroy(&fill->entity());
    Destroy(&l.content->entity());
    Destroy(&l.bar->entity());
    world.Frames(2);

    EXPECT_EQ(button->targetGraphic, nullptr);
    EXPECT_EQ(slider->fillRect, nullptr);
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(l.scroll->content, nullptr);
    EXPECT_EQ(l.scroll->verticalScrollbar, nullptr);
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 0);
    Down({200, 450});
    Move({200, 750});
    Up({200, 750});
    world.Frame();
}

}  // namespace

/*
 * Checks the flat list of draw items built from the canvases: its order, the alpha inherited from
 * groups, and screen geometry, tint and clipping. Those tests set up a TestWorld, call
 * UiDrawList::Build and examine the result, building again after a change. The last test covers
 * overlay labels, which have to be drawn anew in each frame to stay on screen.
 */
#include <gtest/gtest.h>

#include "engine/device/Device.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace sky;
using namespace sky::uitest;

namespace {

// Returns null when the entity draws nothing. The pointer reaches into the vector, so look the
// item up again after each Build.
const UiDrawItem* ItemOf(const std::vector<UiDrawItem>& items, const Entity* e) {
    for (const UiDrawItem& i : items)
        if (i.entity == e) return &i;
    return nullptr;
}

TEST(UiDrawList_Build, PainterOrderAcrossCanvases) {
    TestWorld world;
    Canvas* upper = MakeCanvas("Upper", 1);
    Canvas* lower = MakeCanvas("Lower", 0);
    Image* u = MakeImage(&upper->entity(), "U", {0, 0}, {10, 10});
    Image* a = MakeImage(&lower->entity(), "A", {0, 0}, {10, 10});
    Image* a1 = MakeImage(&a->entity(), "A1", {0, 0}, {10, 10});
    Image* b = MakeImage(&lower->entity(), "B", {0, 0}, {10, 10});
    Image* hidden = MakeImage(&lower->entity(), "Hidden", {0, 0}, {10, 10});
    hidden->entity().SetActive(false);
    Image* off = MakeImage(&lower->entity(), "Off", {0, 0}, {10, 10});
    off->SetEnabled(false);

    std::vector<UiDrawItem> items;
    UiDrawList::Build(items);
    std::vector<const Entity*> order;
    for (auto& i : items) order.push_back(i.entity);
    // Lower (sort 0) comes before Upper (sort 1) although it was created later. Within it a parent
    // precedes its child and siblings keep their order; the inactive entity and the disabled image
    // give no item.
    EXPECT_EQ(order, (std::vector<const Entity*>{&a->entity(), &a1->entity(), &b->entity(), &u->entity()}));
}

TEST(UiDrawList_Build, GroupAlphaMultipliesDown) {
    TestWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(&canvas->entity(), "Panel", {0, 0}, {100, 100});
    panel->entity().AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inner = MakeRect(&panel->entity(), "Inner", {0, 0}, {100, 100});
    auto* innerGroup = inner->entity().AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    Image* img = MakeImage(&inner->entity(), "Img", {0, 0}, {10, 10});
    img->color = Color(1, 0, 0, 0.8f);

    std::vector<UiDrawItem> items;
    UiDrawList::Build(items);
    ASSERT_NE(ItemOf(items, &img->entity()), nullptr);
    // Image alpha times both groups: 0.8 × 0.5 × 0.5 = 0.2.
    EXPECT_FLOAT_EQ(ItemOf(items, &img->entity())->color.a, 0.2f);
    EXPECT_FLOAT_EQ(img->EffectiveColor().a, 0.2f);

    innerGroup->ignoreParentGroups = true;
    // The same vector is passed again, and Build must replace its contents: ItemOf returns the
    // first match, so a leftover item would still show 0.2.
    UiDrawList::Build(items);
    // The inner group now shuts out the panel's: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(ItemOf(items, &img->entity())->color.a, 0.4f);
    // Disabled, the inner group loses both its alpha and its ignoreParentGroups, so the remaining
    // factor 0.5 is the panel's.
    innerGroup->SetEnabled(false);
    UiDrawList::Build(items);
    EXPECT_FLOAT_EQ(ItemOf(items, &img->entity())->color.a, 0.4f) << "a disabled group counts for nothing";
}

TEST(UiDrawList_Build, ScreenGeometryTintAndClip) {
    TestWorld world;
    // Sizes are laid out for 1920×1080, so everything shrinks by 2/3 here: the button's left edge
    // goes from 300 to 200, its top from 150 + 90 = 240 to 160, and the font from 30 to 20.
    Screen::SetSize(1280, 720);
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(&canvas->entity(), "Button", {300, 150}, {300, 90});
    auto* label = MakeRect(&button->entity(), "Label", {0, 0}, {300, 90})->entity().AddComponent<Text>();
    label->text = "play";
    label->upperCase = true;
    label->fontSize = 30;
    Image* view = MakeImage(&canvas->entity(), "View", {0, 600}, {200, 200});
    view->shape = SpriteShape::Circle;
    // Hiding the mask's graphic must not stop it from clipping its children.
    view->entity().AddComponent<Mask>()->showMaskGraphic = false;
    Image* icon = MakeImage(&view->entity(), "Icon", {0, 0}, {20, 20});

    Down(button->rectTransform()->ScreenCenter());
    // The frame handles the press, so the button already has its pressed tint when the list is
    // built.
    world.Frame();
    std::vector<UiDrawItem> items;
    UiDrawList::Build(items);

    const UiDrawItem* b = ItemOf(items, &button->entity());
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->corners[0].x, 200, 1e-3f);
    EXPECT_NEAR(b->corners[2].y, 160, 1e-3f);
    EXPECT_EQ(b->color, button->colors.pressedColor) << "white image × pressed tint";
    const UiDrawItem* t = ItemOf(items, &label->entity());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "PLAY");
    EXPECT_NEAR(t->fontSize, 20, 1e-3f);

    EXPECT_EQ(ItemOf(items, &view->entity()), nullptr) << "the mask's own graphic is hidden";
    const UiDrawItem* i = ItemOf(items, &icon->entity());
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->clipped);
    EXPECT_EQ(i->clipShape, SpriteShape::Circle);
    // The clip shape is that of the parent view, whose right edge at 200 lands on about 133.3.
    EXPECT_NEAR(i->clipCorners[2].x, 200 * 2.0f / 3, 1e-3f);
}

// Draws its label from Update while on is set, so clearing the flag must make the label vanish
// with the next frame.
class FrameReadout : public Component {
public:
    bool on = true;
    void Update() override {
        if (on) OverlayLabel::Draw(Rect(0, 0, 1920, 21), "16.7 ms (60 fps)", {108, Color::white(), TextAnchor::UpperLeft});
    }
};

TEST(OverlayLabel_Draw, LastsOneFrame) {
    TestWorld world;
    auto* readout = world.Create("Readout")->AddComponent<FrameReadout>();
    world.Frame();
    ASSERT_EQ(OverlayLabel::Items().size(), 1u);
    EXPECT_EQ(OverlayLabel::Items()[0].text, "16.7 ms (60 fps)");
    // Draw takes y from the top of the screen, ScreenRect counts from the bottom: 1080 - 0 - 21 =
    // 1059.
    EXPECT_EQ(OverlayLabel::Items()[0].ScreenRect(), Rect(0, 1059, 1920, 21)) << "top strip of a 1080-high screen";
    world.Frame();
    EXPECT_EQ(OverlayLabel::Items().size(), 1u) << "drawn again, not piled up";
    readout->on = false;
    world.Frame();
    EXPECT_TRUE(OverlayLabel::Items().empty());
}

}  // namespace

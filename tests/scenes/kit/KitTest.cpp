/*
 * Builds the kit's buttons, popups, button grids, sliders and toggles on a test canvas and uses
 * them as a player would. Taps are queued as pointer input at a screen position and handled in the
 * next frame, so a widget that lies on top can take them. The results are read from listeners,
 * label text and screen rectangles. Each test makes its own world, and table cases make one per
 * row so that no state carries over.
 */
#include "scenes/kit/Kit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "scenes/kit/SliderLabel.hpp"
#include "scenes/kit/Toggle.hpp"
#include "tests/scenes/kit/KitTestKit.hpp"

namespace sky {
namespace {

using kittest::Screen;
using kittest::Tap;

Rect ScreenRect(const Entity& e) {
    // Opposite corners are enough: 0 is bottom left and 2 is top right, with y pointing up.
    auto c = e.GetComponent<RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

TEST(Kit, Button_OnlyAnOpenShownButtonTakesAPress) {
    struct Case {
        const char* what;
        bool locked, hidden, unlockAfter;
        int clicks;
        bool lockShown;
    } cases[] = {
        {"open", false, false, false, 1, false},
        {"locked", true, false, false, 0, true},
        {"hidden", false, true, false, 0, false},
        {"unlocked again", true, false, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        Entity& screen = Screen();
        ButtonDef d;
        d.name = "Play";
        d.caption = "PLAY";
        d.locked = c.locked;
        Button* b = Kit::Button(screen, d);
        int clicks = 0;
        b->onClick.AddListener([&clicks] { ++clicks; });
        if (c.hidden) b->entity().SetActive(false);
        // Unlocking comes after the button was built locked, so this case covers a lock being
        // lifted rather than one never made.
        if (c.unlockAfter) Kit::SetLocked(*b, false);
        world.Frame();
        // The tap goes to the centre of the button's rectangle whether or not it is shown, so the
        // hidden case really does press where the button would be.
        Tap(world, b->entity());
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(Kit::IsLocked(*b), c.lockShown);
        Entity* lock = b->entity().FindChild("Lock");
        // A button may have no Lock child at all. A missing padlock and an inactive one both count
        // as not shown.
        EXPECT_EQ(lock && lock->activeSelf(), c.lockShown) << "the padlock shows exactly when it is locked";
    }
}

TEST(Kit, Popup_BackdropTakesTheTapsMeantForWhatIsUnderIt) {
    TestWorld world;
    Entity& game = Screen(0);
    ButtonDef under;
    under.name = "Under";
    // Measured from the screen centre, the button spans x -800 to -600 and the card -300 to 300.
    // The tap therefore lands on the backdrop, not on the card.
    under.spot = Spot::Centre({-700, 0}, {200, 200});  // well outside the card
    int underClicks = 0;
    Kit::Button(game, under)->onClick.AddListener([&underClicks] { ++underClicks; });

    // The higher sort order puts this canvas above the game's, which is what lets the popup take
    // the tap first.
    Entity& layer = Screen(10);
    PopupDef p;
    p.name = "Dialog";
    p.cardSize = {600, 400};
    p.hidden = false;
    Kit::Popup popup = Kit::MakePopup(layer, p);
    ButtonDef ok;
    ok.name = "OK";
    int okClicks = 0;
    Kit::Button(*popup.card, ok)->onClick.AddListener([&okClicks] { ++okClicks; });
    world.Frame();

    // Both buttons are tapped while the popup is open. The second tap shows that the backdrop does
    // not block the popup's own card.
    Tap(world, *game.FindChild("Under"));
    EXPECT_EQ(underClicks, 0) << "the dim backdrop is over the button";
    Tap(world, *popup.card->FindChild("OK"));
    EXPECT_EQ(okClicks, 1);

    popup.root->SetActive(false);
    world.Frame();
    Tap(world, *game.FindChild("Under"));
    EXPECT_EQ(underClicks, 1) << "a closed popup leaves the screen under it to the player";
}

TEST(Kit, Buttons_LaidOutAsAGridCentredOnItsPoint) {
    struct Case {
        int count, columns;
        int rows, perRow;
    } cases[] = {{3, 0, 1, 3}, {4, 1, 4, 1}, {5, 2, 3, 2}, {6, 3, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " in " << c.columns << " columns");
        TestWorld world;
        Entity& screen = Screen();
        ButtonsDef d;
        for (int i = 0; i < c.count; ++i) d.items.push_back({"B" + std::to_string(i), std::to_string(i)});
        d.columns = c.columns;
        d.look.spot.size = {200, 100};
        d.gap = {20, 30};
        d.centre = {100, -50};
        Kit::ButtonGroup g = Kit::Buttons(screen, d);
        ASSERT_EQ(g.buttons.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(g.root->name, "Buttons");
        // Reading order, no overlaps, and the first full row centred on the point.
        float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
        for (int i = 0; i < c.count; ++i) {
            Rect r = ScreenRect(g.buttons[static_cast<std::size_t>(i)]->entity());
            EXPECT_FLOAT_EQ(r.width, 200);
            EXPECT_FLOAT_EQ(r.height, 100);
            left = std::min(left, r.x), right = std::max(right, r.xMax());
            top = std::max(top, r.yMax()), bottom = std::min(bottom, r.y);
            // A remainder of zero marks the start of a row, which has no left neighbour and is
            // compared with the button above. With 2 per row, button 3 is checked against 2, and
            // button 4 against 4 - 2 = 2.
            if (i % c.perRow != 0) {
                Rect before = ScreenRect(g.buttons[static_cast<std::size_t>(i - 1)]->entity());
                EXPECT_FLOAT_EQ(r.x - before.xMax(), 20) << "a gap to its left neighbour";
                EXPECT_FLOAT_EQ(r.y, before.y) << "on its neighbour's row";
            } else if (i > 0) {
                Rect above = ScreenRect(g.buttons[static_cast<std::size_t>(i - c.perRow)]->entity());
                EXPECT_FLOAT_EQ(above.y - r.yMax(), 30) << "a gap to the row above";
            }
        }
        // The canvas centre is (960, 540), and d.centre moves the grid by (100, -50) from there.
        EXPECT_FLOAT_EQ((left + right) * 0.5f, 960 + 100);
        EXPECT_FLOAT_EQ((top + bottom) * 0.5f, 540 - 50);
        // Three rows are 3 * 100 + 2 * 30 = 360 high: gaps lie between rows, not around them.
        EXPECT_FLOAT_EQ(top - bottom, static_cast<float>(c.rows) * 100 + static_cast<float>(c.rows - 1) * 30);
    }
}

TEST(Kit, Slider_ValueLabelFollowsTheValueHoweverItIsSet) {
    TestWorld world;
    Entity& screen = Screen();
    SliderDef d;
    d.name = "Music";
    d.caption = "MUSIC";
    d.showValue = true;
    // The label shows the value times the factor, then the suffix: 0.8 becomes 80%.
    d.valueFormat.factor = 100;
    d.valueFormat.suffix = "%";
    d.value = 0.8f;
    Kit::SliderParts s = Kit::MakeSlider(screen, d);
    ASSERT_NE(s.value, nullptr);
    EXPECT_EQ(s.value->text, "80%") << "right from the start";
    EXPECT_EQ(s.caption->text, "MUSIC");

    s.slider->SetValue(0.25f);
    world.Frame();
    EXPECT_EQ(s.value->text, "25%");
    // No listener hears this change, so a label that relied on notifications would still read 25%.
    s.slider->SetValueWithoutNotify(0.5f);
    world.Frame();
    EXPECT_EQ(s.value->text, "50%") << "also when no one was told";

    // The player's finger on the track: the label reads where it pressed.
    kittest::TapAt(world, s.slider->ScreenPointForValue(1.0f));
    // The tap has already run the frame that moves the slider. One more lets the label catch up,
    // whichever of the two updates first.
    world.Frame();
    EXPECT_FLOAT_EQ(s.slider->value(), 1.0f);
    EXPECT_EQ(s.value->text, "100%");
}

TEST(Kit, Toggle_ClickFlipsItUnlessItsSwitchIsLocked) {
    TestWorld world;
    Entity& screen = Screen();
    ToggleDef d;
    d.name = "Vibration";
    d.caption = "VIBRATION";
    Toggle* t = Kit::Toggle(screen, d);
    std::vector<bool> told;
    t->onValueChanged.AddListener([&told](bool on) { told.push_back(on); });
    world.Frame();
    Entity& knob = *t->entity().FindChild("Switch/Knob");
    // Read after a frame and while the toggle is off, so the knob is at its resting place.
    const float offX = ScreenRect(knob).x;
    ASSERT_FALSE(t->isOn());

    Tap(world, t->button->entity());
    EXPECT_TRUE(t->isOn());
    EXPECT_GT(ScreenRect(knob).x, offX) << "the knob slides to the on side";
    Color on = t->track->color;
    // Only the green channel is compared.
    EXPECT_EQ(on.g, Palette::toggleOn.g);
    Tap(world, t->button->entity());
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ((std::vector<bool>{true, false}), told);

    // The lock sits on the inner switch button, which is also where the taps go. The listener
    // count staying at 2 shows that the locked tap was not reported either.
    Kit::SetLocked(*t->button, true);
    Tap(world, t->button->entity());
    EXPECT_FALSE(t->isOn()) << "a locked switch does not move";
    EXPECT_EQ(told.size(), 2u);
}

}  // namespace
}  // namespace sky

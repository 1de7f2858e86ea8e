/*
 * Builds the shared frame of the menu screens and the small message cards shown over them. Make
 * lays a canvas, an optional sheet and a top row whose children hang from its left, middle and
 * right; Panel makes a popup and fills it with a message, a title and one or two buttons. Both
 * return pointers and attach no click listeners, so the caller connects the buttons. Optional
 * parts that were not asked for stay null.
 */
#include "scenes/kit/MenuChrome.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "scenes/kit/FitText.hpp"
#include "scenes/kit/Kit.hpp"

namespace sky {

namespace {

constexpr Color kSkyTop = Color::Hex(0x2F6FC0);
constexpr Color kBar{0.05f, 0.09f, 0.15f, 0.55f};

// Makes a child entity that carries nothing but a tinted icon, laid over a button or box as its
// picture.
Entity* IconBox(Entity& parent, const std::string& name, const std::string& icon, const Spot& spot, Color color) {
    Entity* e = Kit::Group(parent, name, spot);
    Image* i = Kit::Paint(*e, {SpriteShape::Icon, color, 0, false});
    i->SetIcon(icon);
    return e;
}

}  // namespace

MenuChrome MenuChrome::Make(Entity* sceneRoot, const Def& d) {
    MenuChrome c;
    c.canvas = Kit::Layer(sceneRoot, "Canvas");
    c.root = &c.canvas->entity();
    if (d.background) Kit::Box(*c.root, {"Background", Spot::Fill(), {SpriteShape::Rectangle, kSkyTop, 0, false}});

    // A bar across the whole top edge; its children keep to the screen's own corners.
    Entity* row = Kit::Box(*c.root, {"Top", Spot::At({0.5f, 1}, {0, -80}, {0, 160}),
                                     {SpriteShape::Rectangle, kBar, 0, false}});
    // The row was placed with width 0. Once its anchors run from 0 to 1 across, that 0 is added to
    // the parent's width, so the bar is exactly as wide as the canvas at any shape. Both y anchors
    // stay at 1, which keeps its 160 units of height hanging from the top edge.
    auto* rowRect = row->GetComponent<RectTransform>();
    rowRect->anchorMin = {0, 1};
    rowRect->anchorMax = {1, 1};

    ButtonDef back;
    back.name = "Back";
    back.caption = "BACK";
    back.spot = Spot::Corner({0, 0.5f}, {40, 0}, {240, 100});
    back.paint.color = Palette::no;
    // The margin comes off the whole box: 240 - 90 leaves 150 units for the caption. Moved 45
    // right of centre below, it runs from 90 to 240, clear of the arrow, which ends at 18 + 56 =
    // 74.
    back.label.spot = Spot::Fill({90, 10});
    back.label.align = TextAnchor::MiddleLeft;
    c.back = Kit::Button(*row, back);
    IconBox(c.back->entity(), "Icon", "back", Spot::Corner({0, 0.5f}, {18, 0}, {56, 56}), Palette::text);
    // The caption sits right of the arrow.
    c.back->entity().FindChild("Label")->GetComponent<RectTransform>()->anchoredPosition = {45, 0};

    c.title = Kit::Label(*row, {"Title", d.title, Spot::Centre({0, 0}, {900, 120}), TypeScale::display,
                                TextAnchor::MiddleCenter, true, Palette::gold});

    // Without coins, `coins` and `addCoins` stay null, so code that updates the figure or listens
    // to the add button has to check first.
    if (d.coins) {
        Entity* box = Kit::Box(*row, {"Coins", Spot::Corner({1, 0.5f}, {-40, 0}, {380, 100}),
                                      {SpriteShape::RoundedRectangle, Palette::hudBox, 50, false}});
        IconBox(*box, "Icon", "coin", Spot::Corner({0, 0.5f}, {16, 0}, {68, 68}), Palette::coin);
        // The figure gets 380 - 210 = 170 units. Shifted 5 left of centre it runs from 100 to 270,
        // between the coin, which ends at 84, and the add button, which starts at 292.
        c.coins = Kit::Label(*box, {"Value", "0", Spot::Fill({210, 10}), TypeScale::figure, TextAnchor::MiddleCenter,
                                    true, Palette::gold});
        c.coins->entity().GetComponent<RectTransform>()->anchoredPosition = {-5, 0};
        ButtonDef add;
        add.name = "Add";
        add.caption = "";
        add.spot = Spot::Corner({1, 0.5f}, {-12, 0}, {76, 76});
        add.paint = {SpriteShape::Circle, Palette::go, 38, true};
        c.addCoins = Kit::Button(*box, add);
        IconBox(c.addCoins->entity(), "Icon", "plus", Spot::Fill({20, 20}), Palette::text);
    }
    return c;
}

MenuChrome::PanelParts MenuChrome::Panel(Entity& parent, const std::string& name, const std::string& title,
                                         const std::string& message, const std::string& firstName,
                                         const std::string& firstCaption, const std::string& secondName,
                                         const std::string& secondCaption, bool warning) {
    PanelParts p;
    PopupDef pd;
    pd.name = name;
    pd.cardSize = {1100, 560};
    pd.card.color = Palette::dialogCard;  // the screen behind is busy: the card hides it
    p.root = Kit::MakePopup(parent, pd).root;
    // The message is built before the title because the title takes its rect in `below`. Like the
    // title and the buttons it hangs on the popup's root, so its label's path is
    // <name>/Message/Label.
    Entity* msg = Kit::Group(*p.root, "Message", Spot::Centre({0, 10}, {940, 170}));
    p.message = Kit::Label(*msg, {"Label", message, Spot::Fill(), TypeScale::message, TextAnchor::MiddleCenter, false,
                                  Palette::text});
    TitleDef td;
    td.text = title;
    td.y = 180;
    td.color = warning ? Palette::warn : Palette::gold;
    td.below = {msg->GetComponent<RectTransform>()};
    p.title = Kit::Title(*p.root, td);
    ButtonsDef row;
    row.items = {{firstName, firstCaption}};
    // An empty second name means a single button, and `second` is then null in the returned parts.
    if (!secondName.empty()) row.items.push_back({secondName, secondCaption});
    row.look.spot.size = {340, 110};
    row.centre = {0, -180};
    auto group = Kit::Buttons(*p.root, row);
    p.first = group.buttons[0];
    // With two buttons the second is the green one that carries on and the first turns grey; a
    // lone button keeps the colour the kit gave it.
    if (group.buttons.size() > 1) {
        p.second = group.buttons[1];
        p.second->GetComponent<Image>()->color = Palette::go;
        p.first->GetComponent<Image>()->color = Palette::no;
    }
    return p;
}

}  // namespace sky

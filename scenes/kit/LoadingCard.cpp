/*
 * Builds a loading sheet from kit parts and returns pointers to its sheet, dial, dial image and
 * percentage label. The card is a plain bundle of pointers: the entities live under `parent`, and
 * nothing here advances the percentage.
 */
#include "scenes/kit/LoadingCard.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/Image.hpp"
#include "scenes/kit/Kit.hpp"

namespace sky {

LoadingCard LoadingCard::Build(Entity& parent, const std::string& name) {
    LoadingCard card;
    card.root = Kit::Box(parent, {name, Spot::Fill(), {SpriteShape::Rectangle, Palette::loadScreen, 0, true}});
    LabelDef title;
    title.name = "Title";
    title.text = "LOADING...";
    title.size = TypeScale::loading;
    title.spot = Spot::Centre({0, 150}, {1200, 120});
    Kit::Label(*card.root, title);
    card.dial = Kit::Box(*card.root, {"Dial", Spot::Centre({0, -90}, {240, 240}),
                                      {SpriteShape::Circle, Palette::controlGlass, 0, false}});
    card.dialImage = card.dial->GetComponent<Image>();
    LabelDef percent;
    percent.name = "Percent";
    percent.text = "0%";
    percent.size = TypeScale::clock;
    percent.color = Palette::gold;
    // The margin comes off the whole dial, so the label gets 240 - 30 = 210 units each way.
    percent.spot = Spot::Fill({30, 30});
    card.percent = Kit::Label(*card.dial, percent);
    return card;
}

}  // namespace sky

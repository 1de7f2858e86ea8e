/*
 * Builds a loading sheet with two alternative panels over one shared bar, and returns it switched
 * off. The caller switches the root on, picks the panel and drives the bar's fill amount; nothing
 * here does so afterwards.
 */
#include "scenes/kit/LoadingView.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/Image.hpp"
#include "scenes/kit/Kit.hpp"

namespace sky {

LoadingView LoadingView::Make(Entity& parent, const std::string& name, const std::string& where) {
    LoadingView v;
    v.root = Kit::Box(parent, {name, Spot::Fill(), {SpriteShape::Rectangle, Palette::loadScreen, 24, true}});
    // Both panels share this layout, with `where` under the title; a null `notice` leaves the
    // third line out.
    auto panel = [&](const char* panelName, const char* notice) {
        Entity* p = Kit::Group(*v.root, panelName);
        Kit::Label(*p, {"Title", "LOADING...", Spot::Centre({0, 60}, {1200, 110}), TypeScale::loading,
                        TextAnchor::MiddleCenter, true, Palette::text});
        Kit::Label(*p, {"Where", where, Spot::Centre({0, -40}, {1200, 70}), TypeScale::button,
                        TextAnchor::MiddleCenter, true, Palette::gold});
        if (notice)
            Kit::Label(*p, {"Notice", notice, Spot::Centre({0, -120}, {1200, 60}), TypeScale::message,
                            TextAnchor::MiddleCenter, false, Palette::softText});
        return p;
    };
    v.loading = panel("Loading", nullptr);
    v.loadingAd = panel("LoadingAd", "An advert plays before you go on");
    // The plain panel stays on under the hidden root, so switching the root on shows it without
    // the advert's panel.
    v.loadingAd->SetActive(false);
    v.bar = Bar(*v.root, Spot::Centre({0, -230}, {1000, 40}));
    v.root->SetActive(false);
    return v;
}

Image* LoadingView::Bar(Entity& screen, const Spot& spot) {
    Entity* track = Kit::Box(screen, {"Bar", spot, {SpriteShape::RoundedRectangle, Palette::no, 20, false}});
    Entity* fill = Kit::Group(*track, "Fill", Spot::Fill({8, 8}));
    Image* bar = Kit::Paint(*fill, {SpriteShape::RoundedRectangle, Palette::gold, 16, false});
    // Filled mode reveals the image from the left in proportion to the fill amount: 0.25 shows the
    // first quarter of the 984-unit strip, without resizing it.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = static_cast<int>(OriginHorizontal::Left);
    bar->SetFillAmount(0);
    return bar;
}

}  // namespace sky

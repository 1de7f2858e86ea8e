/*
 * Draws the adverts, banners and consent form that AdState says are up. Sync compares that state
 * with the text keys and entity handles left from its last pass and rebuilds a part only when they
 * differ, so an unchanged frame updates little but the countdown's text. The buttons leave the
 * entities alone: they call AdSdk, SecondAdNetwork or ConsentSdk, and Sync removes a popup once
 * the state no longer asks for it.
 */
#include "services/detail/AdScreens.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "scenes/kit/Kit.hpp"
#include "services/AdSdk.hpp"
#include "services/ConsentSdk.hpp"
#include "services/SecondAdNetwork.hpp"
#include "services/detail/AdState.hpp"

namespace sky::detail {
namespace {

// Above every screen of the game, the rate popup included; a full-screen
// advert covers the banners.
constexpr int kLayerOrder = 950;
constexpr int kBannerLayerOrder = 940;

constexpr Color kAdvert{0.96f, 0.96f, 0.93f, 1};
constexpr Color kAdvertText{0.12f, 0.12f, 0.16f, 1};
constexpr Color kBanner{0.98f, 0.86f, 0.3f, 0.97f};
constexpr Color kClose{0.2f, 0.2f, 0.24f, 1};

// Fractions of the screen with y counted upwards, so {0.5, 1} is the middle of the top edge; a
// value outside the enum lands there too.
Vector2 AnchorPoint(ScreenAnchor a) {
    switch (a) {
        case ScreenAnchor::Top: return {0.5f, 1};
        case ScreenAnchor::Bottom: return {0.5f, 0};
        case ScreenAnchor::TopLeft: return {0, 1};
        case ScreenAnchor::TopRight: return {1, 1};
        case ScreenAnchor::BottomLeft: return {0, 0};
        case ScreenAnchor::BottomRight: return {1, 0};
        case ScreenAnchor::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 1};
}

// Canvas units of the 1920x1080 reference, two to a device point.
Vector2 SizeOf(BannerSize s) {
    // Standard is 320x50 points, hence 640x100 here; Smart spans the full reference width instead.
    switch (s) {
        case BannerSize::Standard: return {640, 100};
        case BannerSize::Smart: return {1920, 100};
        case BannerSize::MediumRectangle: return {600, 500};
    }
    return {640, 100};
}

const char* SizeText(BannerSize s) {
    switch (s) {
        case BannerSize::Standard: return "320x50";
        case BannerSize::Smart: return "smart";
        case BannerSize::MediumRectangle: return "300x250";
    }
    return "";
}

// Expects the names AdFormatName gives and the "second-network" that Sync sets. A name not listed
// gets the plain title, so a renamed format would lose its text without an error.
std::string Title(const std::string& kind) {
    if (kind == "rewarded" || kind == "rewarded-interstitial") return "Test advert: watch to earn a reward";
    if (kind == "app-open") return "Test advert: welcome back";
    if (kind == "second-network") return "Test advert from the second network";
    return "Test advert";
}

sky::Button* DialogButton(Entity& parent, const char* name, const char* caption, Vector2 at, Color color) {
    ButtonDef d;
    d.name = name;
    d.caption = caption;
    d.spot = Spot::Centre(at, {300, 100});
    d.paint = {SpriteShape::RoundedRectangle, color, 24, true};
    d.label.spot = Spot::Centre({}, {300, 100});
    d.label.size = TypeScale::message;
    return Kit::Button(parent, d);
}

void Drop(Handle<Entity>& h) {
    // An entity already gone is skipped, but the handle is emptied either way, because Sync takes
    // a set handle for a part still standing.
    if (Entity* e = h.get()) Destroy(e);
    h = {};
}

}  // namespace

Entity* AdScreens::Layer(Handle<Entity>& layer, const char* name, int order) {
    // An entity marked for destruction can still be reached through its handle; a popup built on
    // it would be lost with it.
    if (Entity* e = layer.get(); e && !e->destroyRequested()) return e;
    sky::Canvas* c = Kit::Layer(nullptr, name, order);
    // Keeps the layer through scene loads, so an advert or form survives a change of scene.
    DontDestroyOnLoad(&c->entity());
    layer = &c->entity();
    return layer.get();
}

void AdScreens::Sync(AdState& s) {
    // Full screen: the main network's advert, else the second network's.
    std::string kind;
    if (s.showing) kind = AdFormatName(s.showing->format());
    else if (!s.secondShowing.empty()) kind = "second-network";
    // The unit is part of the key, so an advert directly after another of the same kind still
    // causes a rebuild. A rewarded unit "r1" gives "rewarded#r1"; with nothing up the key is
    // empty.
    const std::string key = kind.empty() ? "" : fmt::format("{}#{}", kind, s.showing ? s.showing->unitId() : s.secondShowing);
    // The second test rebuilds a popup that was destroyed from elsewhere while its advert is still
    // up.
    if (key != fullScreenKey_ || (!kind.empty() && !fullScreen_)) {
        Drop(fullScreen_);
        fullScreenKey_ = key;
        if (!kind.empty()) BuildFullScreen(kind, kind == "rewarded" || kind == "rewarded-interstitial");
    }
    if (Text* t = countdown_.get()) {
        const double ends = s.showing ? s.showEnds : s.secondEnds;
        // Real time, rounded up below: 4.2 seconds left reads "5 s" and the last fraction reads "1
        // s", so "0 s" does not appear.
        const double left = std::max(0.0, ends - Time::realtimeSinceStartup());
        if (left > 0) t->text = fmt::format("{} s", static_cast<int>(std::ceil(left)));
        else t->text = rewarded_ ? "Reward earned" : "";
    }

    // Banners: rebuilt when one appears, goes or moves.
    std::string bk;
    // The banners are held weakly: one that has been released drops out of the key, and its strip
    // goes with the rebuild.
    for (auto& w : s.banners)
        if (auto b = w.lock(); b && b->onScreen()) bk += fmt::format("{}:{}:{};", b->unitId(), int(b->size()), int(b->anchor()));
    if (bk != bannersKey_ || (!bk.empty() && !banners_)) {
        Drop(banners_);
        bannersKey_ = bk;
        if (!bk.empty()) BuildBanners(s);
    }

    // The handle alone decides here, as the form's content does not vary.
    if (s.formOpen && !consent_) BuildConsent();
    if (!s.formOpen && consent_) Drop(consent_);
}

void AdScreens::BuildFullScreen(const std::string& kind, bool rewarded) {
    rewarded_ = rewarded;
    PopupDef d;
    d.name = "FullScreen";
    d.dim = {0, 0, 0, 0.92f};
    d.cardSize = {1920, 1080};
    d.card = {SpriteShape::Rectangle, kAdvert, 0, true};
    d.hidden = false;
    Kit::Popup p = Kit::MakePopup(*Layer(layer_, "Adverts", kLayerOrder), d);
    fullScreen_ = p.root;
    // The advert covers the whole window, whatever its shape: a card of a
    // fixed 16:9 would put the close button off a 4:3 or 21:9 screen.
    Kit::Place(*p.card, Spot::Fill());
    Entity& card = *p.card;
    Kit::Label(card, {"Title", Title(kind), Spot::Centre({0, 160}, {1500, 120}), TypeScale::title,
                      TextAnchor::MiddleCenter, true, kAdvertText});
    Kit::Label(card, {"Kind", kind, Spot::Centre({0, 40}, {1200, 80}), TypeScale::message, TextAnchor::MiddleCenter,
                      false, kAdvertText});
    // Left empty because Sync fills it in the same pass, after the build.
    countdown_ = Kit::Label(card, {"Countdown", "", Spot::Centre({0, -120}, {600, 120}), TypeScale::display,
                                   TextAnchor::MiddleCenter, true, kAdvertText});
    ButtonDef close;
    close.name = "Close";
    close.caption = "X";
    close.spot = Spot::Corner({1, 1}, {-40, -40}, {110, 110});
    close.paint = {SpriteShape::Circle, kClose, 55, true};
    close.label.spot = Spot::Fill();
    close.label.size = TypeScale::title;
    Kit::Button(card, close)->onClick.AddListener([] {
        // Main network first, as in Sync, so the button closes the advert that is drawn.
        if (AdSdk::Showing()) AdSdk::CloseShowing();
        // Left before its end, the second network's advert counts as skipped.
        else SecondAdNetwork::Finish(SecondAdNetwork::Completion::Skipped);
    });
}

void AdScreens::BuildBanners(AdState& s) {
    Entity* root = Kit::Group(*Layer(bannerLayer_, "AdBanners", kBannerLayerOrder), "Banners");
    banners_ = root;
    int n = 0;
    for (auto& w : s.banners) {
        auto b = w.lock();
        if (!b || !b->onScreen()) continue;
        Spot spot = Spot::At(AnchorPoint(b->anchor()), {}, SizeOf(b->size()));
        // With the pivot at the same point as the anchor, the strip lies inside the screen: a
        // standard bottom banner rests its lower edge on the screen's and rises 100 units.
        spot.pivot = AnchorPoint(b->anchor());
        // The number keeps the names apart when two banners share a unit id; it counts only those
        // on screen.
        Entity* strip = Kit::Box(*root, {fmt::format("{}#{}", b->unitId(), ++n), spot,
                                        {SpriteShape::Rectangle, kBanner, 0, false}});
        Kit::Label(*strip, {"Label", fmt::format("Test banner {}", SizeText(b->size())), Spot::Fill({20, 10}),
                            TypeScale::message, TextAnchor::MiddleCenter, true, kAdvertText});
    }
}

void AdScreens::BuildConsent() {
    PopupDef d;
    d.name = "Consent";
    d.dim = Palette::dialogDim;
    d.cardSize = {1100, 560};
    // Opaque: the splash's title behind it would read through the card.
    Color opaque = Palette::dialogCard;
    // Changes the local copy, so the shared palette colour keeps its own alpha.
    opaque.a = 1;
    d.card = {SpriteShape::RoundedRectangle, opaque, 36, true};
    d.hidden = false;
    Kit::Popup p = Kit::MakePopup(*Layer(layer_, "Adverts", kLayerOrder), d);
    consent_ = p.root;
    Entity& card = *p.card;
    Kit::Label(card, {"Title", "Your privacy", Spot::Centre({0, 190}, {1000, 90}), TypeScale::dialogTitle,
                      TextAnchor::MiddleCenter, true, Palette::text});
    Kit::Label(card, {"Message",
                      "Skyhop and its advertising partners would like to use data from this device to show you "
                      "adverts that suit you. You can change your mind later.",
                      Spot::Centre({0, 40}, {1000, 180}), TypeScale::count, TextAnchor::MiddleCenter, false,
                      Palette::text});
    DialogButton(card, "Accept", "ACCEPT", {-200, -170}, Palette::yes)->onClick.AddListener([] {
        ConsentSdk::Answer(true);
    });
    DialogButton(card, "Decline", "DECLINE", {200, -170}, Palette::no)->onClick.AddListener([] {
        ConsentSdk::Answer(false);
    });
}

}  // namespace sky::detail

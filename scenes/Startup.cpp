#include "scenes/Startup.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "content/GameContent.hpp"
#include "game/ads/ByteBrewConnection.hpp"
#include "game/ads/ConsentController.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "scenes/kit/Kit.hpp"
#include "services/AdStandIns.hpp"

namespace sky {
namespace {

void Splash(Entity& root) {
    Canvas* layer = Kit::Layer(&root, "Splash", 0);
    Entity& splash = layer->entity();
    Kit::Box(splash, {"Sky", Spot::Fill(), {SpriteShape::Rectangle, Palette::loadScreen, 0, true}});
    TitleDef title;
    title.name = "Title";
    title.text = "SKYHOP";
    title.y = 120;
    title.size = {1400, 200};
    title.fontSize = TypeScale::display * 2;
    Kit::Title(splash, title);
    Entity* tagline = Kit::Group(splash, "Tagline", Spot::Centre({0, -40}, {1400, 100}));
    LabelDef line;
    line.text = "Islands, runways and open sky";
    line.size = TypeScale::prompt;
    line.color = Palette::softText;
    line.bold = false;
    Kit::Label(*tagline, line);
    Entity* loading = Kit::Group(splash, "Loading", Spot::At({0.5f, 0}, {0, 140}, {900, 90}));
    LabelDef text;
    text.text = "LOADING...";
    text.size = TypeScale::button;
    Kit::Label(*loading, text);
}

}  // namespace

void BuildStartup(Scene&, const GameContent& content) {
    // The ad manager, the remote switches and the analytics wrapper outlive
    // this scene, each on a root entity of its own; a copy arriving with a
    // later visit here removes itself and nothing else. The ad manager's
    // start-up sequence (consent first) is what leads on to the main menu.
    Entity* root = Entity::Create("Startup");
    Entity* manager = Entity::Create("MobAdsNetwork");
    auto* ads = manager->AddComponent<MobAdsNetwork>();
    ads->PackageName = "com.skyhop.game";
    // The medium rectangle belongs to the loading screens, which show and
    // hide it; wished shown from the start it would load over every menu.
    ads->statusCustomBanner = BannerStatus::Hide;
    // Beside the manager, kept with it: a consent answer can come after the
    // menu has loaded, and the manager asks its controller again then.
    ads->_consentController = manager->AddComponent<ConsentController>();
    if (content.ads) ads->UseSettings(AdSetup::From(*content.ads));
    Entity::Create("ByteBrewConnection")->AddComponent<ByteBrewConnection>();
    Entity::Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
    Splash(*root);
}

}  // namespace sky

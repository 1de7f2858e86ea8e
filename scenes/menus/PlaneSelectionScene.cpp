/*
 * Builds the hangar as a tree of entities and wires its buttons to one machineSelection and one
 * ManageCoins on the root. Those two hold the shared state: the builder creates models, labels,
 * sounds and panels and stores pointers to them there, and the click listeners later call back
 * into them. Models, prices and information sheets are added in the order of content.planes, so
 * one index picks a plane's entry in all three lists. The models must exist before the name list
 * is built, because its height and rows are read from shop->machines.
 */
#include "scenes/menus/PlaneSelectionScene.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/GameContent.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Scrollbar.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/camera/TouchDrag.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/core/ClipSynth.hpp"
#include "game/core/ManageCoins.hpp"
#include "game/menu/machineSelection.hpp"
#include "game/startup/LoadingScreen.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/kit/MenuChrome.hpp"
#include "scenes/menus/MenuLoader.hpp"
#include "scenes/planes/PlaneBuilder.hpp"

namespace sky {

namespace {

// Every plane is shown at about this size (its longer side), so an
// airliner and a trainer both fill the view.
constexpr float kShowcaseSize = 16;
// The list shows three rows, so its box is 3 * 84 = 252 high, and the scroll step described
// further down rests on all rows having this height.
constexpr float kRowHeight = 84;

// Gives each sound a child entity with its own source. "Click" and "Arrow" ask for the same clip
// name but still get separate sources, so each can be played on its own.
AudioSource* Sound(Entity& root, const char* name, const char* clip) {
    auto* s = Entity::Create(name, &root)->AddComponent<AudioSource>();
    s->clip = ClipSynth::Get(clip);
    return s;
}

// Reset comes first so that the sky, ambient light and sun set after it stand. The sun is also
// handed to RenderSettings, which needs the Light component and not just the entity.
void Stage() {
    RenderSettings::Reset();
    RenderSettings::skybox = RenderSettings::CreateSkyMaterial("Hangar", Color::Hex(0x2F6FC0), Color::Hex(0xBFDDF5),
                                                               Color::Hex(0x6E90B0));
    RenderSettings::ambientLight = Color(0.55f, 0.6f, 0.68f, 1);
    Entity* sun = Entity::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(40, 30, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Color::Hex(0xFFF1D8);
    light->intensity = 1.0f;
    RenderSettings::sun = light;
}

// Looks slightly down at the stand: 6.5 units of drop over 30 of depth is about 12 degrees. At
// that distance of roughly 30.7 units a 42 degree view spans about 23.6 units, so a plane scaled
// to 16 fits with a margin. Changing the distance, the field of view or kShowcaseSize calls for a
// look at the other two.
Entity* PreviewCamera() {
    Entity* e = Entity::Create("PreviewCamera");
    e->tag = "MainCamera";
    e->transform().SetPosition({0, 9, -30});
    e->transform().LookAt(Vector3{0, 2.5f, 0});
    auto* camera = e->AddComponent<Camera>();
    camera->fieldOfView = 42;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 400;
    return e;
}

// Takes the mesh by value and moves it into shared ownership, so callers can pass a freshly built
// one. The material is named after the entity, which must therefore have its name already.
void Draw(Entity& e, Mesh mesh, Color color) {
    auto* r = e.AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(std::move(mesh));
    r->sharedMaterial = std::make_shared<Material>(e.name, color);
}

// A line of the information sheet: a caption on the left, its value on the right.
void SheetLine(Entity& sheet, float y, const std::string& caption, const std::string& value) {
    // Both labels fill the same 400 by 60 box and differ in alignment, which puts caption and
    // value on one line without measuring either text. The row entity is named after the caption,
    // so captions should differ within a sheet.
    Entity* row = Kit::Group(sheet, caption, Spot::Centre({0, y}, {400, 60}));
    Kit::Label(*row, {"Caption", caption, Spot::Fill(), TypeScale::task, TextAnchor::MiddleLeft, false, Palette::softText});
    Kit::Label(*row, {"Value", value, Spot::Fill(), TypeScale::task, TextAnchor::MiddleRight, true, Palette::text});
}

// The rows step down by 65, from 80 to -180. The last one reaches down to -210, just inside the
// 440 high sheet, whose lower edge is at -220, so another row needs a taller sheet or a smaller
// step. It returns the Image because infoPanel stores images; the caller gets the entity back
// through it.
Image* Sheet(Entity& info, int number, const PlaneConfig& p) {
    Entity* e = Kit::Box(info, {"Sheet" + std::to_string(number), Spot::Fill(),
                                {SpriteShape::RoundedRectangle, Palette::card, 30, false}});
    Kit::Label(*e, {"Role", p.role, Spot::Centre({0, 175}, {400, 80}), TypeScale::title, TextAnchor::MiddleCenter, true,
                    Palette::gold});
    SheetLine(*e, 80, "TOP SPEED", fmt::format("{:.0f}", p.maxSpeed));
    // The mass is divided by 1000 and rounded to whole tonnes: 41400 shows as "41 t", and anything
    // below 500 shows as "0 t".
    SheetLine(*e, 15, "WEIGHT", fmt::format("{:.0f} t", p.mass / 1000));
    SheetLine(*e, -50, "BANK", fmt::format("{:.0f}\xC2\xB0", p.maxTurnAngle));
    SheetLine(*e, -115, "CLIMB", fmt::format("{:.0f}\xC2\xB0", p.maxTakeOffAngle));
    SheetLine(*e, -180, "GEAR", p.retractableGear ? "RETRACTS" : "FIXED");
    return e->GetComponent<Image>();
}

// The corner radius of 65 is half the button's 130. With the arrows at -520 and 520, their inner
// edges are 455 from the middle, which leaves 45 units beside the 820 wide name box.
Button* Arrow(Entity& parent, const char* name, const char* caption, float x) {
    ButtonDef d;
    d.name = name;
    d.caption = caption;
    d.spot = Spot::At({0.5f, 0}, {x, 290}, {130, 130});
    d.paint = {SpriteShape::Circle, Palette::action, 65, true};
    d.label.spot = Spot::Fill();
    d.label.size = TypeScale::display;
    return Kit::Button(parent, d);
}

}  // namespace

// The listeners made here outlive this call, so they capture pointers by value. The components and
// panels behind those pointers must last as long as the buttons do.
void BuildPlaneSelection(Scene&, const GameContent& content) {
    Stage();
    Entity* root = Entity::Create("PlaneSelection");
    Entity* music = Entity::Create("BGMLoop");  // a root of its own: it outlives the scene
    music->tag = "BGMLoop";
    music->AddComponent<AudioSource>();
    music->AddComponent<BGMLoop>();

    // Both components are created before anything else on the root, since nearly every later step
    // fills one of their fields or captures them in a listener.
    auto* shop = root->AddComponent<machineSelection>();
    auto* coins = root->AddComponent<ManageCoins>();
    shop->clickSound = Sound(*root, "Click", "button_click");
    shop->arrowButton = Sound(*root, "Arrow", "button_click");
    shop->playBtnSound = Sound(*root, "PlaySound", "coin");
    coins->normalButtonSound = shop->clickSound;
    // The wallet sits below the advertising code; the scene hands it the ad manager's call.
    coins->showRewarded = [](std::function<void()> success, std::function<void()> failure, const std::string& at) {
        // The ad manager is looked up when an advert is asked for, not while the scene is being
        // built.
        MobAdsNetwork::Instance()->ShowRewardedAd(std::move(success), std::move(failure), at);
    };

    // The stand and the planes on it, all turning together.
    Entity* stand = Entity::Create("Stand", root);
    Draw(*stand, MeshBuilder::Cylinder(13, 0.8f, 48, Color::Hex(0x5A6B80)), Color::Hex(0x5A6B80));
    stand->transform().SetPosition({0, -0.4f, 0});
    Entity* planes = Entity::Create("Planes", root);
    planes->transform().SetRotation(Quaternion::Euler(0, 210, 0));  // a three-quarter view to begin with
    if (content.planes) {
        for (const PlaneConfig& p : *content.planes) {
            Entity* model = PlaneBuilder::Showcase(p, planes);
            // The longer side decides the scale: a plane 40 long with a span of 34 gets 16 / 40 =
            // 0.4, one 8 long with a span of 11 gets about 1.45. At least one of the two must be
            // above zero.
            const float scale = kShowcaseSize / std::max(p.length, p.span);
            model->transform().SetLocalScale({scale, scale, scale});
            // The ride height is in the model's own units and must shrink or grow with it; the 0.4
            // is a distance in the scene and stays as it is.
            model->transform().SetLocalPosition({0, PlaneBuilder::RideHeight(p) * scale + 0.4f, 0});
            // Models start hidden, and nothing in this builder turns one on.
            model->SetActive(false);
            // Model and price are pushed together to keep the lists in step. shop->count starts at
            // 1, so the shown plane is at index count - 1 in both.
            shop->machines.push_back(model);
            shop->machinePrices.push_back(p.price);
        }
    }
    shop->camera = PreviewCamera();

    MenuChrome chrome = MenuChrome::Make(root, {"HANGAR", false, true});
    Entity* canvas = chrome.root;
    coins->coinsText = chrome.coins;
    chrome.back->onClick.AddListener([shop] { shop->backBtn(); });

    // The turntable: the open middle of the screen takes the drags.
    Entity* surface = Kit::Group(*canvas, "Turntable", Spot::Fill({0, 520}));
    // The clear paint keeps the surface invisible while giving it an area that can be touched.
    Kit::Paint(*surface, {SpriteShape::Rectangle, Palette::clear, 0, true});
    auto* drag = surface->AddComponent<TouchDrag>();
    // The drag turns the parent of all models, so the viewing angle carries over when another
    // plane is shown.
    drag->Target = &planes->transform();
    drag->Speed = 4;  // a lively idle turn, and a drag that keeps up with the mouse

    // The information sheets, one per plane, on the left; a button folds them away.
    // They hang from the top bar, so on every screen from 4:3 to 21:9 they stay
    // clear of the arrows and the name under the plane.
    Entity* info = Kit::Group(*canvas, "Info", Spot::Corner({0, 1}, {40, -260}, {460, 440}));
    if (content.planes) {
        int number = 1;
        for (const PlaneConfig& p : *content.planes) {
            Image* sheet = Sheet(*info, number++, p);
            sheet->entity().SetActive(false);
            shop->infoPanel.push_back(sheet);
        }
    }
    ButtonDef infoButton;
    infoButton.name = "InfoButton";
    infoButton.caption = "INFO";
    infoButton.spot = Spot::Corner({0, 1}, {40, -180}, {200, 70});
    infoButton.paint.color = Palette::no;
    infoButton.label.size = TypeScale::control;
    // Visibility has two levels: this button folds the whole Info group, while each sheet is
    // switched separately. A sheet is seen only when both are active.
    Kit::Button(*canvas, infoButton)->onClick.AddListener([shop, info] {
        shop->clickSound->Play();
        shop->ShowDropDown(info);
    });

    // The row under the plane: arrows, name, then play, or the price and buy while locked.
    Entity* hangar = Kit::Group(*canvas, "Hangar");
    shop->prevBtn = Arrow(*hangar, "Prev", "<", -520);
    shop->nextBtn = Arrow(*hangar, "Next", ">", 520);
    shop->prevBtn->onClick.AddListener([shop] { shop->prev(); });
    shop->nextBtn->onClick.AddListener([shop] { shop->next(); });
    Entity* nameBox = Kit::Box(*hangar, {"Name", Spot::At({0.5f, 0}, {0, 290}, {820, 120}),
                                         {SpriteShape::RoundedRectangle, Palette::hudBox, 60, false}});
    shop->machineName = Kit::Label(*nameBox, {"Label", "", Spot::Fill({60, 10}), TypeScale::gauge,
                                              TextAnchor::MiddleCenter, true, Palette::text});
    // Lets the name be set in its ordinary spelling and shown in capitals here, while the messages
    // further down use it as written.
    shop->machineName->upperCase = true;

    ButtonDef play;
    play.name = "Play";
    play.caption = "FLY";
    play.spot = Spot::At({0.5f, 0}, {0, 120}, {440, 130});
    play.paint.color = Palette::go;
    play.label.size = TypeScale::title;
    shop->playBtn = Kit::Button(*hangar, play);
    shop->playBtn->onClick.AddListener([shop] { shop->play(); });

    // Over a locked plane: its price and the way to buy it, covering the play button.
    // Opaque: the play button's caption under it must not read through the price.
    Color lockedCard = Palette::card;
    lockedCard.a = 1;
    // At the same spot as the play button but larger, 820 by 140 against 440 by 130, and created
    // after it, so it covers the button completely.
    Entity* locked = Kit::Box(*hangar, {"Locked", Spot::At({0.5f, 0}, {0, 120}, {820, 140}),
                                        {SpriteShape::RoundedRectangle, lockedCard, 40, true}});
    Entity* lock = Kit::Group(*locked, "Lock", Spot::Corner({0, 0.5f}, {36, 0}, {70, 70}));
    Kit::Paint(*lock, {SpriteShape::Icon, Palette::locked, 0, false})->SetIcon("lock");
    Entity* coin = Kit::Group(*locked, "Coin", Spot::Corner({0, 0.5f}, {130, 0}, {64, 64}));
    Kit::Paint(*coin, {SpriteShape::Icon, Palette::coin, 0, false})->SetIcon("coin");
    // From the left the card holds the padlock at 36 to 106, the coin at 130 to 194, the price at
    // 210 to 470 and the buy button at 500 to 800. A wider price label would soon run into the
    // button.
    shop->machinePrice = Kit::Label(*locked, {"Price", "0", Spot::Corner({0, 0.5f}, {210, 0}, {260, 100}),
                                              TypeScale::title, TextAnchor::MiddleLeft, true, Palette::gold});
    ButtonDef buy;
    buy.name = "Buy";
    buy.caption = "BUY";
    buy.spot = Spot::Corner({1, 0.5f}, {-20, 0}, {300, 110});
    buy.paint.color = Palette::offer;
    buy.label.color = Palette::onGold;
    buy.label.size = TypeScale::title;
    Button* buyButton = Kit::Button(*locked, buy);
    locked->SetActive(false);
    shop->locked = locked;

    // Where the player is along the row of planes: the bar follows the shown plane.
    Entity* list = Kit::Box(*hangar, {"List", Spot::Corner({1, 0.5f}, {-40, 40}, {380, 3 * kRowHeight}),
                                      {SpriteShape::RoundedRectangle, Palette::hudBox, 24, true}});
    // Clips the rows that lie outside the three in view.
    list->AddComponent<Mask>();
    auto* scroll = list->AddComponent<ScrollRect>();
    // The list scrolls by a fifth of its range per plane, so with a heading
    // row above the planes and a blank one below, the shown plane is the
    // top row of the three in view.
    const int count = static_cast<int>(shop->machines.size());
    // With up to six planes the list is 8 rows high. Three are in view, so it can scroll by 5
    // rows, or 420 units, and a fifth of that is 84: exactly one row. The minimum of 8 keeps this
    // step right when there are fewer planes or none.
    const float listHeight = kRowHeight * static_cast<float>(std::max(count + 2, 8));
    Entity* rows = Kit::Group(*list, "Content", Spot::At({0.5f, 1}, {-15, 0}, {340, listHeight}));
    // With the pivot on the top edge the rows hang down from the top of the list however high it
    // is. The position is set again afterwards because it is measured to the pivot.
    rows->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    rows->GetComponent<RectTransform>()->anchoredPosition = {-15, 0};
    // Places a row by its centre, half a row below its top edge: index 0 sits at -42, index 1 at
    // -126.
    auto row = [&](int index, const std::string& name, const std::string& text, Color color) {
        Kit::Label(*rows, {name, text, Spot::At({0.5f, 1}, {0, -kRowHeight * (static_cast<float>(index) + 0.5f)}, {320, kRowHeight}),
                           TypeScale::control, TextAnchor::MiddleLeft, true, color});
    };
    row(0, "Heading", "PLANES", Palette::gold);
    // The heading has taken row 0, so plane i goes to row i + 1, which is also the number it
    // shows.
    for (int i = 0; i < count; ++i)
        row(i + 1, "Row" + std::to_string(i + 1),
            std::to_string(i + 1) + "  " + shop->machines[static_cast<std::size_t>(i)]->name, Palette::softText);
    scroll->content = rows->GetComponent<RectTransform>();
    // A child of the list and not of the content, so it stays put while the rows move. It is 20
    // shorter than the view, leaving 10 free at each end.
    Entity* track = Kit::Box(*list, {"Scrollbar", Spot::Corner({1, 0.5f}, {-8, 0}, {16, 3 * kRowHeight - 20}),
                                     {SpriteShape::RoundedRectangle, Palette::track, 8, true}});
    auto* bar = track->AddComponent<Scrollbar>();
    Entity* handle = Kit::Box(*track, {"Handle", Spot::Fill(), {SpriteShape::RoundedRectangle, Palette::gold, 8, false}});
    bar->handleRect = handle->GetComponent<RectTransform>();
    scroll->verticalScrollbar = bar;
    shop->scrollRect = scroll;

    // The panels.
    auto confirm = MenuChrome::Panel(*canvas, "BuyPanel", "BUY THIS PLANE?", "", "Cancel", "NO", "Buy", "BUY");
    auto congrats = MenuChrome::Panel(*canvas, "Congrats", "CONGRATULATIONS!", "", "OK", "GREAT");
    auto tooFew = MenuChrome::Panel(*canvas, "NotEnoughCoins", "NOT ENOUGH COINS",
                                    "Fly levels for coins, or watch a short advert for 1000.", "OK", "OK",
                                    "FreeCoins", "FREE COINS", true);
    auto watch = MenuChrome::Panel(*canvas, "WatchAd", "FREE COINS",
                                   "Watch a short advert and get 1000 coins.", "Cancel", "NO THANKS", "Watch", "WATCH");
    auto offline = MenuChrome::Panel(*canvas, "NoInternet", "NO INTERNET", "Connect to the internet and try again.",
                                     "OK", "OK", {}, {}, true);
    shop->buyPanel = confirm.root;
    shop->congratsPanel = congrats.root;
    shop->notEnoughCoins = tooFew.root;
    shop->watchAd = watch.root;
    shop->noInternet = offline.root;
    // The wallet gets the same two panels as the shop, so it does not matter which of them opens
    // or closes one.
    coins->watchAd = watch.root;
    coins->noInternet = offline.root;

    // For buttons that do nothing but click and close. The inner listener copies both pointers,
    // since this helper is gone by the time a button is pressed.
    auto closes = [shop](Button* b, Entity* panel) {
        b->onClick.AddListener([shop, panel] {
            shop->clickSound->Play();
            panel->SetActive(false);
        });
    };
    buyButton->onClick.AddListener([shop, confirm] {
        shop->clickSound->Play();
        // A count of 2 gives index 1. A count of 0 wraps to a huge number, so the single check
        // below covers it as well as an empty hangar.
        const auto c = static_cast<std::size_t>(shop->count - 1);
        if (c >= shop->machines.size()) return;
        confirm.message->text = fmt::format("The {} is yours for {} coins.", shop->machines[c]->name, shop->machinePrices[c]);
        confirm.root->SetActive(true);
    });
    closes(confirm.first, confirm.root);
    confirm.second->onClick.AddListener([shop] { shop->BuyRobot(); });
    congrats.first->onClick.AddListener([shop, congrats] {
        shop->clickSound->Play();
        congrats.root->SetActive(false);
    });
    // The congratulations name the plane just bought.
    confirm.second->onClick.AddListener([shop, congrats] {
        const auto c = static_cast<std::size_t>(shop->count - 1);
        if (c < shop->machines.size())
            congrats.message->text = fmt::format("The {} is yours. Take her up!", shop->machines[c]->name);
    });
    // The purchase question may still be open underneath, so both panels close and the player is
    // back at the plane.
    tooFew.first->onClick.AddListener([shop, tooFew, confirm] {
        shop->clickSound->Play();
        tooFew.root->SetActive(false);
        confirm.root->SetActive(false);
    });
    // Both panels close before the wallet takes over, so neither is left open around what it shows
    // next. The plus button in the top bar takes the same route.
    tooFew.second->onClick.AddListener([coins, tooFew, confirm] {
        tooFew.root->SetActive(false);
        confirm.root->SetActive(false);
        coins->WatchAdConfirm();
    });
    chrome.addCoins->onClick.AddListener([coins] { coins->WatchAdConfirm(); });
    closes(watch.first, watch.root);
    watch.second->onClick.AddListener([coins] { coins->showRewardedAd(); });
    offline.first->onClick.AddListener([coins] { coins->NoInternetOk(); });

    // Built last, which puts it after the panels on the canvas so that it can cover them. The shop
    // keeps the entity, not the component that Build returns.
    shop->loadScreen = &MenuLoader::Build(*canvas, "LoadScreen", "ModeSelection", "SELECT MODE")->entity();
}

}  // namespace sky

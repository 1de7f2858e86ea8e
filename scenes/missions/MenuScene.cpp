/*
 * Builds the whole menu on one canvas: the main, mission, shop and settings screens, the store
 * popup and two loading cards. One MenuManger on the root holds the state; the builders fill its
 * lists and pointers, and the buttons call its methods or pass it the screen to show. The screens
 * find each other through a shared Screens record that is filled as they are built and read only
 * on a click. The main screen must exist before CurrentMenu is set and before the button to the
 * main menu is added to it.
 */
#include "scenes/missions/MenuScene.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/MissionObjectiveText.hpp"
#include "game/menu/Menu1.hpp"
#include "game/menu/MenuManger.hpp"
#include "game/menu/ModelWorth.hpp"
#include "game/startup/LoadingPercentage.hpp"
#include "game/startup/LoadingPercentage1.hpp"
#include "game/startup/TaptoContinue.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/kit/LoadingCard.hpp"
#include "scenes/kit/PanelMotion.hpp"

namespace sky {
namespace {

// Sets the length of the mission grid, its padlocks and the preview cards together. The subtitle
// on the main screen spells the number out in words and has to be changed by hand.
constexpr int kMissions = 30;

// Shop prices by model, in "Cash"; the first model is free and always open.
// Models past the list cost as much as the last one in it.
constexpr std::array<int, 6> kPrices{0, 2500, 6000, 12000, 20000, 35000};

// The card colours of the mission previews, in turn (only this screen uses them).
constexpr std::array<Color, 3> kPreviewColors{Color{0.13f, 0.36f, 0.55f, 1}, Color{0.12f, 0.45f, 0.42f, 1},
                                              Color{0.30f, 0.26f, 0.52f, 1}};

// The menu's screens; the buttons that lead between them hold this, so a
// screen built later is already known to a button built earlier.
struct Screens {
    // Each pointer is null until its builder has run. Listeners therefore keep the record and read
    // the field when clicked; copying the field while wiring could store a null.
    Menu1* main = nullptr;
    Menu1* missions = nullptr;
    Menu1* shop = nullptr;
    Menu1* settings = nullptr;
};
using ScreensRef = std::shared_ptr<Screens>;

// PanelMotion is attached first, so it is in place when Menu1 is added. The returned Menu1 is the
// handle by which MenuManger shows a screen.
Menu1* Animate(Entity& panel) {
    PanelMotion::Attach(panel);
    return panel.AddComponent<Menu1>();
}

// A screen of the menu over the whole canvas.
Entity* MenuScreen(Entity& canvas, const char* name) { return Kit::Group(canvas, name); }

// The box is 50 higher than the font size, so a larger title gets a taller box without the caller
// giving one.
Text* Title(Entity& panel, const std::string& text, float y, Color color = Palette::gold, int size = TypeScale::title) {
    TitleDef d;
    d.text = text;
    d.y = y;
    d.color = color;
    d.fontSize = size;
    d.size = {1400, static_cast<float>(size) + 50};
    return Kit::Title(panel, d);
}

// An empty action is allowed and adds no listener; the caller can then attach its own to the
// returned button, as the one to the main menu does.
Button* Act(Entity& parent, const char* name, const std::string& caption, const Spot& spot, Color color,
            std::function<void()> act, Color text = Palette::text) {
    ButtonDef d;
    d.name = name;
    d.caption = caption;
    d.spot = spot;
    d.paint.color = color;
    d.label.color = text;
    Button* b = Kit::Button(parent, d);
    if (act) b->onClick.AddListener(std::move(act));
    return b;
}

// Bottom-left, where every screen but the first keeps its way back.
Spot BackSpot() { return Spot::Corner({0, 0}, {50, 50}, {260, 100}); }

// The first screen to be built, so the other three pointers in the record are still null here.
// Each listener holds a share of the record, which keeps it alive after the build has returned.
// The manager is captured by reference and must outlive the buttons.
void BuildMain(Entity& canvas, MenuManger& m, const ScreensRef& screens) {
    Entity* panel = MenuScreen(canvas, "Main");
    screens->main = Animate(*panel);
    Title(*panel, "SKYHOP", 300, Palette::text, TypeScale::display * 2);
    Entity* subtitle = Kit::Group(*panel, "Subtitle", Spot::Centre({0, 165}, {1000, 90}));
    LabelDef s;
    s.text = "THIRTY MISSIONS";
    s.size = TypeScale::dialogTitle;
    s.color = Palette::gold;
    Kit::Label(*subtitle, s);

    ButtonsDef d;
    // The listeners below find these buttons by position, so a new or moved entry means changing
    // the indices too. Four buttons of 100 with gaps of 28 make a column 484 high, from 92 down to
    // -392, which clears the subtitle's lower edge at 120.
    d.items = {{"Missions", "PLAY"}, {"Shop", "MODEL SHOP"}, {"Settings", "SETTINGS"}, {"Quit", "QUIT"}};
    d.columns = 1;
    d.look.spot.size = {560, 100};
    d.gap = {0, 28};
    d.centre = {0, -150};
    Kit::ButtonGroup g = Kit::Buttons(*panel, d);
    g.buttons[0]->GetComponent<Image>()->color = Palette::go;
    g.buttons[0]->onClick.AddListener([&m, screens] { m.ShowMenu(screens->missions); });
    g.buttons[1]->onClick.AddListener([&m, screens] { m.ShowMenu(screens->shop); });
    g.buttons[2]->onClick.AddListener([&m, screens] { m.ShowMenu(screens->settings); });
    g.buttons[3]->GetComponent<Image>()->color = Palette::no;
    g.buttons[3]->onClick.AddListener([&m] { m.Quit(); });
}

// One preview card per mission; only the chosen one shows.
Entity* Preview(Entity& preview, int mission) {
    const std::string number = std::to_string(mission);
    // The colours repeat every three missions: 1 and 4 take the first, 30 takes index 29 % 3 = 2,
    // the last. Missions count from 1 here; a 0 would go negative before the cast.
    Entity* card = Kit::Box(preview, {"Mission" + number, Spot::Fill(),
                                      {SpriteShape::RoundedRectangle,
                                       kPreviewColors[static_cast<std::size_t>(mission - 1) % kPreviewColors.size()], 28, false}});
    LabelDef caption;
    caption.name = "Caption";
    caption.text = "MISSION";
    caption.size = TypeScale::button;
    caption.color = Palette::softText;
    caption.spot = Spot::At({0.5f, 1}, {0, -70}, {600, 70});
    Kit::Label(*card, caption);
    LabelDef figure;
    figure.name = "Number";
    figure.text = number;
    figure.size = TypeScale::display * 2;
    figure.spot = Spot::Centre({0, 30}, {600, 200});
    Kit::Label(*card, figure);
    return card;
}

// Fills missionLocks and GraphicArray in mission order, so that entry i of each belongs to grid
// button i.
void BuildMissions(Entity& canvas, MenuManger& m, const ScreensRef& screens) {
    Entity* panel = MenuScreen(canvas, "Missions");
    screens->missions = Animate(*panel);
    Title(*panel, "CHOOSE A MISSION", 380);

    ButtonsDef d;
    d.name = "Grid";
    for (int i = 1; i <= kMissions; ++i) d.items.push_back({"Mission" + std::to_string(i), std::to_string(i)});
    // Thirty buttons in six columns make five rows. The grid is 6 * 120 + 5 * 20 = 820 wide and
    // runs from -800 to 20, which leaves 100 before the preview begins at 120.
    d.columns = 6;
    d.look.spot.size = {120, 96};
    d.look.label.size = TypeScale::button;
    d.gap = {20, 20};
    d.centre = {-390, -10};
    Kit::ButtonGroup grid = Kit::Buttons(*panel, d);
    for (int i = 0; i < kMissions; ++i) {
        Button* b = grid.buttons[static_cast<std::size_t>(i)];
        // The manager counts missions from 0 while captions and names count from 1: the button
        // marked "1" passes 0.
        b->onClick.AddListener([&m, i] { m.Level_selected(i); });
        // A small padlock in the corner: the number stays readable and the
        // button still shows the mission (and its lock) when picked.
        Entity* lock = Kit::Box(b->entity(), {"Lock", Spot::Corner({1, 1}, {-4, -4}, {30, 30}),
                                              {SpriteShape::Icon, Palette::locked, 0, false}});
        lock->GetComponent<Image>()->SetIcon("lock");
        m.missionLocks.push_back(lock);
    }

    Entity* preview = Kit::Group(*panel, "Preview", Spot::Centre({450, 40}, {660, 440}));
    for (int mission = 1; mission <= kMissions; ++mission) m.GraphicArray.push_back(Preview(*preview, mission));
    // Created after the cards, which fill the same preview, so the line lies over whichever card
    // is showing. One label serves all missions.
    Entity* objective = Kit::Group(*preview, "Objective", Spot::At({0.5f, 0}, {0, 80}, {600, 130}));
    LabelDef line;
    line.size = TypeScale::task;
    line.bold = false;
    line.spot = Spot::Fill();
    // The component goes on the label's own entity, next to the Text it belongs with, and not on
    // the group around it.
    Kit::Label(*objective, line)->entity().AddComponent<MissionObjectiveText>();

    m.AcceptBtn = &Act(*preview, "Start", "START", Spot::At({0.5f, 0}, {0, -80}, {360, 100}), Palette::go,
                       [&m] { m.Load_Level1(); })
                       ->entity();
    // Same place and size as the start button and created after it, so it covers the button when
    // shown. It starts hidden.
    m.LockImage = Kit::Box(*preview, {"Lock", Spot::At({0.5f, 0}, {0, -80}, {360, 100}),
                                      {SpriteShape::RoundedRectangle, Palette::no, 30, false}});
    Entity* padlock = Kit::Box(*m.LockImage, {"Icon", Spot::Corner({0, 0.5f}, {24, 0}, {60, 60}),
                                              {SpriteShape::Icon, Palette::locked, 0, false}});
    padlock->GetComponent<Image>()->SetIcon("lock");
    LabelDef locked;
    locked.text = "LOCKED";
    locked.spot = Spot::Fill({100, 10});
    Kit::Label(*m.LockImage, locked);
    m.LockImage->SetActive(false);

    Act(*panel, "Back", "BACK", BackSpot(), Palette::no, [&m, screens] { m.ShowMenu(screens->main); });
}

// Works byte by byte. The parameter is unsigned because toupper is undefined for negative values,
// which a plain char can hold for bytes beyond ASCII.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// A plane seen from above, nose up, in its own colours.
Entity* ModelView(Entity& display, const PlaneConfig& plane, int worth) {
    Entity* model = Kit::Group(display, plane.name);
    // The price is kept on the model's entity, so it can be read from the model itself without a
    // separate list.
    model->AddComponent<ModelWorth>()->Worth = worth;
    auto part = [&](const char* name, Vector2 at, Vector2 size, Color color, float radius) {
        Kit::Box(*model, {name, Spot::Centre(at, size), {SpriteShape::RoundedRectangle, color, radius, false}});
    };
    part("Wing", {0, 90}, {560, 70}, plane.wingColor, 30);
    part("Tailplane", {0, -80}, {230, 46}, plane.wingColor, 20);
    part("Fuselage", {0, 50}, {84, 330}, plane.bodyColor, 40);
    part("Nose", {0, 190}, {84, 50}, plane.trimColor, 24);
    part("Fin", {0, -100}, {20, 80}, plane.trimColor, 8);
    LabelDef name;
    name.name = "Name";
    // A plane without a role shows its name alone, with no separator after it.
    name.text = Upper(plane.name) + (plane.role.empty() ? "" : "  ·  " + Upper(plane.role));
    name.size = TypeScale::button;
    name.spot = Spot::At({0.5f, 0}, {0, 50}, {800, 70});
    Kit::Label(*model, name);
    return model;
}

// Without a plane list the screen is still built, but m.Models stays empty.
void BuildShop(Entity& canvas, MenuManger& m, const GameContent& content, const ScreensRef& screens) {
    Entity* panel = MenuScreen(canvas, "Shop");
    screens->shop = Animate(*panel);
    Title(*panel, "MODEL SHOP", 380);
    m.Model = Kit::Box(*panel, {"Model", Spot::Centre({0, 60}, {900, 480}),
                                {SpriteShape::RoundedRectangle, Palette::hudBox, 28, false}});
    if (content.planes) {
        int index = 0;
        for (const PlaneConfig& plane : *content.planes) {
            // The index is held to the last price: model 2 costs 6000, while models 5 and 7 both
            // cost 35000.
            const int worth = kPrices[std::min<std::size_t>(static_cast<std::size_t>(index), kPrices.size() - 1)];
            Entity* model = ModelView(*m.Model, plane, worth);
            // Only the first model starts visible, which agrees with the "EQUIPPED" text and the
            // visible select button below.
            model->SetActive(index == 0);
            m.Models.push_back(model);
            ++index;
        }
    }
    Act(*panel, "Prev", "<", Spot::Centre({-590, 60}, {130, 130}), Palette::action, [&m] { m.Prev_Model(); });
    Act(*panel, "Next", ">", Spot::Centre({590, 60}, {130, 130}), Palette::action, [&m] { m.Next_Model(); });
    LabelDef worth;
    worth.name = "Worth";
    worth.text = "EQUIPPED";
    worth.size = TypeScale::figure;
    worth.color = Palette::gold;
    worth.spot = Spot::Centre({0, -235}, {700, 80});
    m.WorthText = Kit::Label(*panel, worth);
    LabelDef cash;
    cash.name = "Cash";
    cash.size = TypeScale::amount;
    cash.color = Palette::gold;
    cash.align = TextAnchor::MiddleRight;
    cash.spot = Spot::Corner({1, 1}, {-50, -50}, {420, 90});
    m.cashText = Kit::Label(*panel, cash);

    // Buy and Select share this one spot, so only one of them should be active at a time. Buy
    // starts hidden because the first model is free.
    const Spot action = Spot::Centre({0, -345}, {380, 100});
    Button* buy = Act(*panel, "Buy", "BUY", action, Palette::offer, [&m] { m.BuyBtn(); }, Palette::onGold);
    Entity* padlock = Kit::Box(buy->entity(), {"Icon", Spot::Corner({0, 0.5f}, {24, 0}, {56, 56}),
                                               {SpriteShape::Icon, Palette::onGold, 0, false}});
    padlock->GetComponent<Image>()->SetIcon("lock");
    m.LockGun = &buy->entity();
    m.LockGun->SetActive(false);
    // Select only goes back to the main screen and stores nothing itself; it does the same as
    // Back.
    m.AcceptGun = &Act(*panel, "Select", "SELECT", action, Palette::go, [&m, screens] { m.ShowMenu(screens->main); })->entity();
    Act(*panel, "Back", "BACK", BackSpot(), Palette::no, [&m, screens] { m.ShowMenu(screens->main); });
}

void BuildSettings(Entity& canvas, MenuManger& m, const ScreensRef& screens) {
    Entity* panel = MenuScreen(canvas, "Settings");
    screens->settings = Animate(*panel);
    Title(*panel, "SETTINGS", 380);
    // Black text on a light button: the toggle greys its word out when the sound is off.
    Button* sound = Act(*panel, "Sound", "SOUND OFF", Spot::Centre({0, 170}, {560, 110}), Palette::offer,
                        [&m] { m.Sound(); }, Color{0, 0, 0, 1});
    // Takes the label inside the button, not the button, because it is the word that changes
    // colour. The argument extends the search to inactive children.
    m.sound = sound->entity().GetComponentInChildren<Text>(true);
    Entity* caption = Kit::Group(*panel, "Graphics", Spot::Centre({0, 10}, {800, 80}));
    LabelDef g;
    g.text = "GRAPHICS";
    g.size = TypeScale::button;
    g.color = Palette::softText;
    Kit::Label(*caption, g);
    ButtonsDef q;
    q.name = "Quality";
    q.items = {{"High", "HIGH"}, {"Medium", "MEDIUM"}, {"Low", "LOW"}};
    q.look.spot.size = {300, 100};
    q.centre = {0, -110};
    Kit::ButtonGroup row = Kit::Buttons(*panel, q);
    // The buttons are matched by position, so these three lines must follow the order of q.items.
    row.buttons[0]->onClick.AddListener([&m] { m.High_Quality(); });
    row.buttons[1]->onClick.AddListener([&m] { m.Med_Quality(); });
    row.buttons[2]->onClick.AddListener([&m] { m.Low_Quality(); });
    Act(*panel, "Back", "BACK", BackSpot(), Palette::no, [&m, screens] { m.ShowMenu(screens->main); });
}

// The popup lies over the shop and does not replace it. It is therefore kept in StoreMenu and left
// out of Screens, and it is closed through OtherMenu, not ShowMenu.
void BuildStore(Entity& canvas, MenuManger& m) {
    PopupDef d;
    d.name = "Store";
    d.cardSize = {1100, 500};
    d.hidden = false;  // the animation hides it
    Entity* panel = Kit::MakePopup(canvas, d).root;
    m.StoreMenu = Animate(*panel);
    Title(*panel, "NOT ENOUGH CASH", 150, Palette::warn, TypeScale::title);
    Entity* message = Kit::Group(*panel, "Message", Spot::Centre({0, 20}, {900, 100}));
    LabelDef text;
    text.text = "This model costs more cash than you have.";
    text.size = TypeScale::message;
    text.bold = false;
    text.color = Palette::softText;
    Kit::Label(*message, text);
    ButtonsDef ok;
    ok.items = {{"OK", "OK"}};
    ok.centre = {0, -140};
    // The purchase hid the model behind this panel; it comes back with the shop.
    Kit::Buttons(*panel, ok).buttons[0]->onClick.AddListener([&m] {
        m.OtherMenu(m.StoreMenu);
        // Guarded because this pointer belongs to the shop and is set by a different builder.
        if (m.Model) m.Model->SetActive(true);
    });
}

}  // namespace

void BuildMenuScene(Scene&, const GameContent& content) {
    Entity* root = Entity::Create("Menu");
    auto* m = root->AddComponent<MenuManger>();
    Canvas* layer = Kit::Layer(root, "Canvas", 0);
    Entity& canvas = layer->entity();
    // The first child of the canvas, so every screen is drawn over it.
    Kit::Box(canvas, {"Sky", Spot::Fill(), {SpriteShape::Rectangle, Palette::loadScreen, 0, true}});

    auto screens = std::make_shared<Screens>();
    BuildMain(canvas, *m, screens);
    BuildMissions(canvas, *m, screens);
    BuildShop(canvas, *m, content, screens);
    BuildSettings(canvas, *m, screens);
    BuildStore(canvas, *m);
    // Must follow BuildMain, which sets this pointer; before that it would be null.
    m->CurrentMenu = screens->main;

    // Both loading cards are built after the screens so that they can cover them.
    LoadingCard loading = LoadingCard::Build(canvas, "Loading");
    m->loading = Animate(*loading.root);
    auto* percent = loading.dial->AddComponent<LoadingPercentage>();
    percent->_MyText = loading.percent;
    // Stores the address of async2, not its present value, so the dial can follow a load that is
    // put there later.
    percent->watched = &MenuManger::async2;

    LoadingCard menuLoading = LoadingCard::Build(canvas, "MenuLoading");
    // The returned Menu1 is not kept, since this card is run through its Animator by the loader
    // below and not by the manager.
    Animate(*menuLoading.root);
    menuLoading.dial->AddComponent<LoadingPercentage1>()->_MyText = menuLoading.percent;
    // Added to the main screen from here because it needs the loading card above. It has no action
    // yet: the loader it calls lives on the button's own entity, which exists only once Act has
    // returned.
    Button* back = Act(screens->main->entity(), "MainMenu", "MAIN MENU",
                       Spot::Corner({0, 1}, {50, -50}, {320, 100}), Palette::action, nullptr);
    auto* loader = back->entity().AddComponent<TaptoContinue>();
    // Read after Animate has set up the card's motion; moving this line above that call could
    // leave the loader without an animator.
    loader->LoadingScreen = menuLoading.root->GetComponent<Animator>();
    back->onClick.AddListener([loader] { loader->LoadMenu(); });
}

}  // namespace sky

/*
 * Builds the whole main menu in code: music, sounds, reward clock, wallet, buttons and the panels
 * over them. Small helpers make the captions, cards, button rows and loading screens, and
 * BuildMainMenu puts them together and stores pointers to them in the MenuButtons, ManageCoins and
 * Time_System components. Most taps then go to a MenuButtons method, while the "no ads" panel is
 * handled by lambdas here. The order of creation matters, since later children of a canvas are
 * drawn over earlier ones and button rows are wired by index.
 */
#include "scenes/menus/MainMenu.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/core/ClipSynth.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/core/ManageCoins.hpp"
#include "game/menu/Daily_Reward_Controller.hpp"
#include "game/menu/MenuButtons.hpp"
#include "game/menu/ModeSelection.hpp"
#include "game/menu/Reward_State.hpp"
#include "game/menu/Time_System.hpp"
#include "game/startup/LoadingScreen.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/kit/LoadingView.hpp"
#include "scenes/kit/Pulse.hpp"
#include "scenes/kit/ShrinkText.hpp"
#include "scenes/menus/DailyRewardPopup.hpp"
#include "scenes/menus/MenuLoader.hpp"

namespace sky {
namespace {

constexpr const char* kPrivacyUrl = "https://skyhop.example/privacy";

AudioSource* Sound(Entity& sounds, const char* name, const char* clip) {
    Entity* e = Entity::Create(name, &sounds);
    auto* s = e->AddComponent<AudioSource>();
    s->clip = ClipSynth::Get(clip);
    // Heard over the global pause, like the level's buttons: the player who
    // turned the sound off hears them at volume 0 all the same.
    s->ignoreListenerPause = true;
    return s;
}

void Icon(Entity& on, const char* icon, Vector2 size, Color color = Palette::text, Vector2 at = {}) {
    Kit::Box(on, {"Icon", Spot::Centre(at, size), {SpriteShape::Icon, color, 0, false}})->GetComponent<Image>()->SetIcon(icon);
}

Text* Line(Entity& parent, const char* name, const std::string& text, Spot spot, int size, Color color = Palette::text,
           bool bold = true) {
    // The named entity is only a box that sets position and limits; the text is a child filling
    // it. Code that looks up a line by name finds the box, while the returned pointer is the text
    // itself.
    Entity* box = Kit::Group(parent, name, spot);
    LabelDef d;
    d.text = text;
    d.spot = Spot::Fill();
    d.size = size;
    d.color = color;
    d.bold = bold;
    Text* t = Kit::Label(*box, d);
    t->entity().AddComponent<ShrinkText>()->text = t;
    return t;
}

// A card that hides the menu under it, so its words never mix with the card's.
Color OpaqueCard() {
    // The palette colour is copied first, so making it opaque here leaves other users of the card
    // colour unchanged.
    Color c = Palette::card;
    c.a = 1;
    return c;
}

// A button's caption steps down a size rather than wrap or run out of the button.
Button* Shrinking(Button* b) {
    // A button without a Label child, or whose label has no Text, comes back untouched. The same
    // pointer is returned, so a call can wrap Kit::Button directly.
    if (Entity* label = b->entity().FindChild("Label"))
        if (auto* t = label->GetComponent<Text>()) label->AddComponent<ShrinkText>()->text = t;
    return b;
}

// A panel over the menu: the dim sheet, the card, its title and a message.
struct Panel {
    // These are plain pointers into the entity tree; copying a Panel copies no entities.
    Entity* root = nullptr;
    Entity* card = nullptr;
    // Stays null when MakePanel is given an empty message, so check it before use on such a panel.
    Text* message = nullptr;
};

Panel MakePanel(Entity& panels, const char* name, Vector2 size, const std::string& title, const std::string& message,
                Color titleColor = Palette::gold) {
    // Title, message and button row are placed from the card's height so that they never overlap.
    // On a card 560 high the title spans 140 to 240, the message -105 to 125, and the buttons made
    // by Row -225 to -115. The gaps of 15 and 10 units stay the same for other heights, so a
    // change to 90, 330 or the row's 110 has to keep them in step.
    PopupDef d;
    d.name = name;
    d.cardSize = size;
    d.card.color = OpaqueCard();
    Kit::Popup p = Kit::MakePopup(panels, d);
    TitleDef t;
    t.text = title;
    t.y = size.y * 0.5f - 90;
    t.size = {size.x - 120, 100};
    t.color = titleColor;
    Kit::Title(*p.card, t);
    Panel out{p.root, p.card, nullptr};
    if (!message.empty())
        out.message = Line(*p.card, "Message", message, Spot::Centre({0, 10}, {size.x - 160, size.y - 330}),
                           TypeScale::message, Palette::softText, false);
    return out;
}

// A card's row of buttons along its bottom.
std::vector<Button*> Row(Panel& panel, std::vector<ButtonsDef::Item> items, std::vector<Color> colors) {
    ButtonsDef d;
    d.items = std::move(items);
    d.look.spot.size = {360, 110};
    // Positions are measured from the card's centre, so its bottom edge is at minus half the
    // height. A height of 560 gives -280, and the row's centre lies 110 above that, at -170.
    const float bottom = -panel.card->GetComponent<RectTransform>()->sizeDelta.y * 0.5f;
    d.centre = {0, bottom + 110};
    std::vector<Button*> buttons = Kit::Buttons(*panel.card, d).buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Shrinking(buttons[i]);
        // Colours are matched to buttons by position. With fewer colours than buttons, the
        // remaining buttons keep the kit's own colour.
        if (i < colors.size()) buttons[i]->GetComponent<Image>()->color = colors[i];
    }
    return buttons;
}

void On(Button* b, std::function<void()> fn) { b->onClick.AddListener(std::move(fn)); }

// A loading screen in front of the next menu: the plain panel, the one shown
// when an advert follows, and the bar under both.
Entity* LoadingPanel(Entity& parent, const char* name, const char* scene) {
    Entity* e = Kit::Box(parent, {name, Spot::Fill(), {SpriteShape::Rectangle, Palette::loadScreen, 0, true}});
    auto panel = [&](const char* panelName) {
        Entity* p = Kit::Group(*e, panelName);
        Kit::Label(*p, {"Label", "LOADING...", Spot::Centre({0, 40}, {1200, 120}), TypeScale::loading,
                        TextAnchor::MiddleCenter, true, Palette::text});
        return p;
    };
    // Each of the two panels has its own "LOADING..." label, so the loader can swap one for the
    // other as a whole. The plain one starts visible and the advert one hidden; the bar is outside
    // both and stays in either case.
    Entity* loading = panel("Loading");
    Entity* loadingAd = panel("LoadingAd");
    Line(*loadingAd, "Notice", "An advert plays before you go on", Spot::Centre({0, -70}, {1100, 70}),
         TypeScale::message, Palette::softText, false);
    loadingAd->SetActive(false);
    Image* bar = LoadingView::Bar(*e, Spot::Centre({0, -200}, {1000, 40}));
    // The loader is given its scene, panels and bar before the screen is hidden, so it is fully
    // set up when the menu later activates this entity.
    MenuLoader::Wire(*e->AddComponent<LoadingScreen>(), scene, loading, loadingAd, bar);
    e->SetActive(false);
    return e;
}

// The sky behind the menu: a deep blue with soft clouds drifting at the
// edges, so the buttons stand on something that reads as air.
void Backdrop(Entity& canvas) {
    // The sky comes first and the haze second because the clouds and the rest of the menu must be
    // drawn over them.
    Kit::Box(canvas, {"Sky", Spot::Fill(), {SpriteShape::Rectangle, Palette::loadScreen, 0, false}});
    Kit::Box(canvas, {"Haze", Spot::At({0.5f, 0}, {0, 0}, {4000, 700}), {SpriteShape::Rectangle, Palette::glass, 0, false}});
    struct Cloud {
        Vector2 anchor, at, size;
    };
    // Each cloud is tied to a screen corner, so it keeps its distance from the edge at any screen
    // width. Offsets count from that corner: -160 at the right-hand anchor is 160 units inwards,
    // and -330 at a top anchor is 330 units down.
    const Cloud clouds[] = {
        {{0, 0}, {120, 160}, {520, 200}}, {{0, 0}, {420, 90}, {380, 150}},  {{1, 0}, {-160, 200}, {560, 210}},
        {{1, 0}, {-470, 110}, {360, 140}}, {{0, 1}, {260, -330}, {300, 110}}, {{1, 1}, {-330, -360}, {340, 120}},
    };
    // The counter only gives the clouds distinct names, Cloud1 onwards. A corner radius of half
    // the height rounds the ends fully: a cloud 200 high gets 100.
    int n = 0;
    for (const Cloud& c : clouds)
        Kit::Box(canvas, {"Cloud" + std::to_string(++n), Spot::At(c.anchor, c.at, c.size),
                          {SpriteShape::RoundedRectangle, Palette::track, c.size.y * 0.5f, false}});
}

// "SOUND   OFF [====|] ON" on the settings card: on or off, as every reader
// of the setting counts only exactly on (2) as on.
Slider* SettingRow(Entity& card, const char* name, const char* caption, float y) {
    Entity* row = Kit::Group(card, name, Spot::Centre({0, y}, {900, 110}));
    // The x values are centres counted from the row's left edge. The caption takes 0 to 300, OFF
    // 320 to 430, the slider 460 to 760 and ON 765 to 865, all within the row's 900.
    Line(*row, "Caption", caption, Spot::At({0, 0.5f}, {150, 0}, {300, 90}), TypeScale::button);
    Line(*row, "Off", "OFF", Spot::At({0, 0.5f}, {375, 0}, {110, 70}), TypeScale::tag, Palette::softText);
    Line(*row, "On", "ON", Spot::At({0, 0.5f}, {815, 0}, {100, 70}), TypeScale::tag, Palette::softText);
    SliderDef d;
    d.name = "Slider";
    d.spot = Spot::At({0, 0.5f}, {610, 0}, {300, 80});
    // With whole numbers between 1 and 2 the slider has just two stops, 1 for off and 2 for on.
    d.minValue = 1;
    d.maxValue = 2;
    d.value = 2;
    d.wholeNumbers = true;
    d.fill = Palette::go;
    d.handleSize = {70, 110};
    d.handleTravelInset = {70, 0};
    return Kit::MakeSlider(*row, d).slider;
}

}  // namespace

void BuildMainMenu(Scene&, const GameContent& content) {
    // The menu music: its own root, kept across loads; a copy that arrives
    // with a later visit leaves and the tune goes on.
    Entity* music = Entity::Create("BGMLoop");
    music->tag = "BGMLoop";
    auto* musicSource = music->AddComponent<AudioSource>();
    musicSource->clip = ClipSynth::Get("menu_music");
    musicSource->loop = true;
    music->AddComponent<BGMLoop>();

    Entity* root = Entity::Create("MainMenu");
    auto* menu = root->AddComponent<MenuButtons>();
    menu->privacyUrl = kPrivacyUrl;
    // The address of a static member is handed over, so a scene name written through it is what
    // the mode-selection screen later compares with "PlaneSelection". Being static, it outlives
    // this scene.
    menu->backScene = &ModeSelection::backScene;
    Entity* sounds = Entity::Create("Sounds", root);
    menu->NormalSounds = Sound(*sounds, "Click", "button_click");
    menu->playBtn = Sound(*sounds, "Play", "coin");
    // The lambda holds only the menu pointer and looks up the sound at each tap; if no sound is
    // set, the tap is silent. It can be copied freely into listeners.
    auto click = [menu] {
        if (menu->NormalSounds) menu->NormalSounds->Play();
    };

    Entity* rewards = Entity::Create("Rewards", root);
    auto* clock = rewards->AddComponent<Time_System>();
    // Without reward settings in the content, the clock keeps the waiting time it was constructed
    // with.
    if (content.dailyRewards) {
        clock->hours = content.dailyRewards->hours;
        clock->minutes = content.dailyRewards->minutes;
        clock->seconds = content.dailyRewards->seconds;
    }
    // The total comes from the calendar's own constant, so the clock and the calendar agree on the
    // number of days.
    clock->Total_No_Of_Reward = Daily_Reward_Controller::kDays;
    clock->Reward_lock = "Your next reward opens in";
    clock->Reward_unlock = "A reward is waiting for you!";

    // The menu itself.
    Canvas* layer = Kit::Layer(root, "Canvas", 0);
    Entity& canvas = layer->entity();
    Backdrop(canvas);
    // The multiplication has to come first: with integers, 7 / 5 on its own is 1 and the title
    // would not grow at all.
    Line(canvas, "Title", "SKYHOP", Spot::At({0.5f, 1}, {0, -150}, {900, 150}), TypeScale::display * 7 / 5, Palette::gold);
    Line(canvas, "Tagline", "Islands, runways and open sky", Spot::At({0.5f, 1}, {0, -250}, {900, 56}), TypeScale::prompt,
         Palette::softText, false);

    Entity* coins = Kit::Box(canvas, {"Coins", Spot::Corner({0, 1}, {40, -40}, {340, 100}),
                                      {SpriteShape::RoundedRectangle, Palette::hudBox, 50, false}});
    Icon(*coins, "coin", {70, 70}, Palette::coin, {-135, 0});
    Text* coinsText = Line(*coins, "Label", "0", Spot::At({0, 0.5f}, {225, 0}, {250, 80}), TypeScale::figure, Palette::gold);
    // Left alignment keeps the first digit beside the coin, however long the balance gets.
    coinsText->alignment = TextAnchor::MiddleLeft;
    auto* wallet = root->AddComponent<ManageCoins>();
    wallet->coinsText = coinsText;
    wallet->normalButtonSound = menu->NormalSounds;
    // The advert network is looked up when an advert is asked for, not while the menu is built.
    // The wallet supplies both callbacks, and they are moved on to the network.
    wallet->showRewarded = [](std::function<void()> success, std::function<void()> failure, const std::string& at) {
        MobAdsNetwork::Instance()->ShowRewardedAd(std::move(success), std::move(failure), at);
    };

    // Two buttons of 120 in a width of 270 leave 30 units between them, Settings on the right and
    // Reward on the left.
    Entity* top = Kit::Group(canvas, "Top", Spot::Corner({1, 1}, {-40, -40}, {270, 120}));
    // One definition serves both round buttons. Name, spot and colour are rewritten before the
    // second call, and anything else set here applies to both.
    ButtonDef round;
    round.paint = {SpriteShape::Circle, Palette::hudBox, 0, true};
    round.name = "Settings";
    round.spot = Spot::Corner({1, 0.5f}, {}, {120, 120});
    Button* settings = Kit::Button(*top, round);
    Icon(settings->entity(), "gear", {70, 70});
    // The reward-waiting effect, drawn under the reward button: a glow that
    // breathes around it and a badge at its corner.
    Entity* effect = Kit::Group(*top, "Effect", Spot::Corner({0, 0.5f}, {}, {120, 120}));
    // The ring is 150 wide behind a button of 120, so 15 units of it show on each side.
    Entity* glow = Kit::Box(*effect, {"Glow", Spot::Centre({}, {150, 150}), {SpriteShape::Ring, Palette::gold, 0, false}});
    glow->AddComponent<Pulse>();
    Entity* badge = Kit::Box(*effect, {"Badge", Spot::Corner({1, 1}, {20, 20}, {46, 46}), {SpriteShape::Circle, Palette::warn, 0, false}});
    Kit::Label(*badge, {"Label", "!", Spot::Fill(), TypeScale::tag, TextAnchor::MiddleCenter, true, Palette::text});
    effect->SetActive(false);
    round.name = "Reward";
    round.spot = Spot::Corner({0, 0.5f}, {}, {120, 120});
    round.paint.color = Palette::offer;
    Button* reward = Kit::Button(*top, round);
    Icon(reward->entity(), "star", {70, 70}, Palette::text);
    // The clock receives both the effect and the button. The effect starts hidden, and nothing
    // else in this function turns it on.
    clock->Effect_btn = effect;
    clock->open = reward;

    ButtonDef play;
    play.name = "Play";
    play.caption = "PLAY";
    play.spot = Spot::Centre({}, {560, 170});
    play.paint = {SpriteShape::RoundedRectangle, Palette::play, 40, true};
    play.label.size = TypeScale::display;
    Entity* buttons = Kit::Group(canvas, "Buttons", Spot::Centre({0, -60}, {600, 360}));
    // In the group's height of 360, Play fills the top 170 and Planes the bottom 110, which leaves
    // 80 between them.
    play.spot = Spot::At({0.5f, 1}, {0, -85}, {560, 170});
    Button* playButton = Shrinking(Kit::Button(*buttons, play));
    ButtonDef planes;
    planes.name = "Planes";
    planes.caption = "PLANES";
    planes.spot = Spot::At({0.5f, 0}, {0, 55}, {420, 110});
    Button* planesButton = Shrinking(Kit::Button(*buttons, planes));

    Entity* links = Kit::Group(canvas, "Links", Spot::At({0.5f, 0}, {0, 110}, {1100, 110}));
    ButtonsDef row;
    row.name = "Row";
    // The order matters: the buttons are used by index below, 0 for Rate, 1 for Privacy and 2 for
    // RemoveAds. Moving an item here means changing those indices too.
    row.items = {{"Rate", "RATE US"}, {"Privacy", "PRIVACY"}, {"RemoveAds", "NO ADS"}};
    row.look.spot.size = {320, 100};
    row.look.paint.color = Palette::hudBox;
    row.look.label.size = TypeScale::message;
    std::vector<Button*> linkButtons = Kit::Buttons(*links, row).buttons;
    for (Button* b : linkButtons) Shrinking(b);
    menu->removeAds = &linkButtons[2]->entity();

    // The panels, above the menu.
    Canvas* panelLayer = Kit::Layer(root, "Panels", 10);
    Entity& panels = panelLayer->entity();

    Panel settingsPanel = MakePanel(panels, "Settings", {1100, 760}, "SETTINGS", "");
    // The rows are 130 apart and 110 high, leaving 20 between them. The lowest ends at -145 and
    // the Done button starts at -215, so a fourth row at this spacing would need a taller card.
    menu->soundSlider = SettingRow(*settingsPanel.card, "Sound", "SOUND", 170);
    menu->musicSlider = SettingRow(*settingsPanel.card, "Music", "MUSIC", 40);
    menu->vibSlider = SettingRow(*settingsPanel.card, "Vibration", "VIBRATION", -90);
    ButtonDef done;
    done.name = "Done";
    done.caption = "DONE";
    done.spot = Spot::At({0.5f, 0}, {0, 110}, {300, 110});
    done.paint.color = Palette::go;
    Button* doneButton = Shrinking(Kit::Button(*settingsPanel.card, done));
    menu->SettingsPanel = settingsPanel.root;
    // The listeners are added after the sliders got their starting value, so building the menu
    // does not count as a change of setting. The new value is not passed on, as the menu's methods
    // take no argument.
    menu->soundSlider->onValueChanged.AddListener([menu](float) { menu->ChangeSound(); });
    menu->musicSlider->onValueChanged.AddListener([menu](float) { menu->ChangeMusic(); });
    menu->vibSlider->onValueChanged.AddListener([menu](float) { menu->ChangeVib(); });

    Panel privacy = MakePanel(panels, "Privacy", {1240, 720}, "PRIVACY POLICY",
                              "We keep your progress on this computer. Adverts and usage statistics help keep Skyhop "
                              "free; read the full policy on our website.");
    std::vector<Button*> privacyButtons =
        Row(privacy, {{"Read", "READ POLICY"}, {"Accept", "ACCEPT"}}, {Palette::action, Palette::go});
    menu->PrivPolicy = privacy.root;

    Panel noAds = MakePanel(panels, "NoAds", {1100, 560}, "REMOVE ADS", "Ad-free flying is not on sale in this version.");
    std::vector<Button*> noAdsButtons = Row(noAds, {{"OK", "OK"}}, {Palette::go});

    // Drawn in this order: the reward popup that opens by itself, over it
    // the exit question the Back key brings, and over all the save's notice.
    Entity* popup = BuildDailyRewardPopup(panels, *clock);
    // Every tap on the calendar clicks first; the claims themselves are the calendar's.
    for (Button* b : popup->GetComponentsInChildren<Button>(true)) b->onClick.AddListener(click);
    // The reward button lies outside the popup, so the loop above does not reach it. That loop
    // passes true to include inactive children; otherwise buttons that are hidden at this point
    // would get no click.
    reward->onClick.AddListener(click);

    Panel exitPanel = MakePanel(panels, "Exit", {1100, 560}, "LEAVING ALREADY?", "Your planes will wait on the runway.");
    std::vector<Button*> exitButtons = Row(exitPanel, {{"Stay", "STAY"}, {"Quit", "QUIT"}}, {Palette::go, Palette::no});
    menu->ExitPanel = exitPanel.root;

    // The message is a single space and not empty, because MakePanel creates no text for an empty
    // one and `noticeText` would then be null.
    Panel notice = MakePanel(panels, "Notice", {1200, 600}, "YOUR SAVE", " ", Palette::warn);
    std::vector<Button*> noticeButtons = Row(notice, {{"OK", "OK"}}, {Palette::go});
    menu->noticePanel = notice.root;
    menu->noticeText = notice.message;

    // The loading screens are the last children of the panel layer, so they cover any panel that
    // is still open.
    menu->loadScreen = LoadingPanel(panels, "ModeLoadScreen", "ModeSelection");
    menu->planeLoadingScreen = LoadingPanel(panels, "PlaneLoadScreen", "PlaneSelection");

    // The listeners keep a plain pointer to the menu component. It sits on the root above all
    // these buttons, so it lives as long as they do.
    On(playButton, [menu] { menu->Play(); });
    On(planesButton, [menu] { menu->PlaneSelection(); });
    On(settings, [menu] { menu->showSettings(); });
    On(doneButton, [menu] { menu->closeSettings(); });
    On(linkButtons[0], [menu] { menu->Rate(); });
    On(linkButtons[1], [menu] { menu->privClicked(); });
    // Only the root pointer is captured, since the local Panel is gone once this function returns.
    On(linkButtons[2], [click, root = noAds.root] {
        click();
        root->SetActive(true);
    });
    On(noAdsButtons[0], [click, root = noAds.root] {
        click();
        root->SetActive(false);
    });
    On(privacyButtons[0], [menu] { menu->VisitWeb(); });
    On(privacyButtons[1], [menu] { menu->PrivAccepted(); });
    On(exitButtons[0], [menu] { menu->dontExit(); });
    On(exitButtons[1], [menu] { menu->Exit(); });
    On(noticeButtons[0], [menu] { menu->NoticeOk(); });
    // The lambdas above show and hide this panel without calling MenuButtons, so the menu is told
    // about it separately here.
    menu->otherPanels = {noAds.root};
}

}  // namespace sky

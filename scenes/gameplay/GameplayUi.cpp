#include "scenes/gameplay/GameplayUi.hpp"

#include <utility>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/tutorial/BookReadingScript.hpp"
#include "game/presentation/RingCounter.hpp"
#include "game/presentation/ScreenFade.hpp"
#include "game/presentation/TaskCaption.hpp"
#include "game/presentation/TextMirror.hpp"
#include "game/startup/LoadScreen.hpp"
#include "scenes/kit/FitText.hpp"
#include "scenes/hud/MiniMapHud.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/kit/LoadingView.hpp"
#include "scenes/kit/SlideIn.hpp"
#include "scenes/menus/MenuLoader.hpp"

namespace sky {
namespace {

// A HUD box with its label.
Text* HudBox(Entity& parent, const char* name, const Spot& spot, int size, Color box = Palette::hudBox,
             const char* label = "Label", Color text = Palette::text) {
    Entity* e = Kit::Box(parent, {name, spot, {SpriteShape::RoundedRectangle, box, 24, false}});
    LabelDef d;
    d.name = label;
    d.size = size;
    d.color = text;
    return Kit::Label(*e, d);
}

// A panel's buttons in a row centred at height `y` of the panel.
Entity* ButtonRow(Entity& panel, float y, std::vector<ButtonsDef::Item> items, float buttonWidth = 260) {
    ButtonsDef d;
    d.items = std::move(items);
    d.centre = {0, y};
    d.look.spot.size.x = buttonWidth;
    return Kit::Buttons(panel, d).root;
}

// The gold offer above a panel's row of buttons.
void DoubleReward(Entity& row) {
    ButtonDef d;
    d.name = "DoubleReward";
    d.caption = "DOUBLE REWARD";
    d.spot = Spot::Centre({0, -100}, {560, 110});
    d.paint.color = Palette::offer;
    d.label.color = Palette::onGold;
    Kit::Button(row, d);
}

// A panel: a dim sheet over the whole screen (it takes every tap, so the
// controls under it rest) holding a centred card.
Entity* Panel(Entity& parent, const char* name, Vector2 size) {
    PopupDef d;
    d.name = name;
    d.cardSize = size;
    return Kit::MakePopup(parent, d).root;
}

Text* Title(Entity& panel, const std::string& text, float y, Color color = Palette::gold) {
    TitleDef d;
    d.text = text;
    d.y = y;
    d.color = color;
    return Kit::Title(panel, d);
}

// A line of text on a panel.
void Message(Entity& panel, const std::string& text, Vector2 at, Vector2 size, int fontSize) {
    Entity* e = Kit::Group(panel, "Message", Spot::Centre(at, size));
    LabelDef d;
    d.text = text;
    d.size = fontSize;
    Kit::Label(*e, d);
}

// "REWARD   1000" as a row; returns the value's label.
Text* Figure(Entity& panel, const char* name, const std::string& caption, float y) {
    Entity* row = Kit::Box(panel, {name, Spot::Centre({0, y}, {640, 90}), {}});
    LabelDef c;
    c.name = "Caption";
    c.text = caption;
    c.align = TextAnchor::MiddleLeft;
    Kit::Label(*row, c);
    return Kit::Label(*row, {"Value", "0", Spot::Fill(), TypeScale::figure, TextAnchor::MiddleRight, true, Palette::gold});
}

// A load screen: the plain panel, the one shown when an advert follows, and
// the bar under both; its loader comes in when the screen is first shown.
Entity* LoadScreen(Entity& parent, const char* name, const char* scene) {
    Entity* e = Kit::Box(parent, {name, Spot::Fill(), {SpriteShape::Rectangle, Palette::loadScreen, 24, true}});
    auto panel = [&](const char* panelName, const char* text) {
        Entity* p = Kit::Group(*e, panelName);
        LabelDef d;
        d.text = text;
        d.size = TypeScale::loading;
        Kit::Label(*p, d);
        return p;
    };
    Entity* loading = panel("Loading", "LOADING...");
    Entity* loadingAd = panel("LoadingAd", "LOADING...");
    Entity* notice = Kit::Group(*loadingAd, "Notice", Spot::Centre({0, -90}, {1000, 70}));
    LabelDef n;
    n.text = "An advert plays before you go on";
    n.size = TypeScale::message;
    n.bold = false;
    n.color = Palette::softText;
    Kit::Label(*notice, n);
    loadingAd->SetActive(false);
    Image* bar = LoadingView::Bar(*e, Spot::At({0.5f, 0.5f}, {0, -200}, {1000, 40}));
    MenuLoader::Wire(*e->AddComponent<sky::LoadScreen>(), scene, loading, loadingAd, bar);
    e->SetActive(false);
    return e;
}

void BuildHud(Entity& root, GameplayUi& ui, const WorldLayout* world, Entity* worldRoot) {
    ui.hud = Kit::Layer(&root, "Hud", 1);
    Entity* hud = &ui.hud->entity();

    ui.clock = HudBox(*hud, "Clock", Spot::At({0.5f, 1}, {0, -60}, {260, 96}), TypeScale::clock);
    ui.clock->text = "00:00";
    ui.clockBox = ui.clock->entity().parent();

    // Narrow enough to pass between the speed meter and the button column; two lines fit.
    Text* taskText = HudBox(*hud, "Task", Spot::At({0.5f, 1}, {0, -165}, {1000, 96}), TypeScale::task);
    Entity* task = taskText->entity().parent();
    task->SetActive(false);
    auto* caption = hud->AddComponent<TaskCaption>();
    caption->box = task;
    caption->text = taskText;

    // Low between the turn buttons and the plane, so the sky ahead, where the
    // next checkpoint shows, stays clear. Its first fade-in shows the background.
    ui.towerText = HudBox(*hud, "Tower", Spot::At({0.5f, 0}, {0, 265}, {1000, 110}), TypeScale::control,
                          Palette::towerBox, "Text", Palette::towerText);
    ui.towerText->entity().parent()->SetActive(false);

    // The minimap keeps the radar's place and path: the level's buttons hide
    // and show Hud/Radar with the controls.
    Entity* radar = Kit::Group(*hud, "Radar", Spot::At({0, 1}, {190, -480}, {250, 250}));
    ui.miniMap = MiniMapHud::Build(*radar, world, worldRoot);

    Text* ringsText = HudBox(*hud, "Rings", Spot::At({0.5f, 1}, {-330, -60}, {260, 80}), TypeScale::count,
                             Palette::hudBox, "Label", Palette::gold);
    auto* counter = hud->AddComponent<RingCounter>();
    counter->box = ringsText->entity().parent();
    counter->text = ringsText;

    GameplayUi::PauseButton(*hud);
}

void BuildPanels(Entity& root, GameplayUi& ui) {
    ui.panels = Kit::Layer(&root, "Panels", 10);
    Entity* panels = &ui.panels->entity();

    // The story: typed into Text by the story book, OK shown after a while. A
    // title that wraps pushes the story's text down.
    ui.storyPanel = Panel(*panels, "Story", {1300, 640});
    ui.storyTitle = Title(*ui.storyPanel, "", 230);
    Entity* story = Entity::Create("Text", ui.storyPanel);
    RectTransform* storyRect = Kit::Place(*story, Spot::Centre({0, 20}, {1140, 300}));
    ui.storyTitle->entity().parent()->GetComponent<FitText>()->below.push_back(storyRect);
    auto* storyText = story->AddComponent<Text>();
    storyText->fontSize = TypeScale::story;
    storyText->alignment = TextAnchor::UpperLeft;
    storyText->raycastTarget = false;
    ui.story = story->AddComponent<BookReadingScript>();
    ButtonDef ok;
    ok.name = "OK";
    ok.caption = "OK";
    ok.spot = Spot::Centre({460, -235}, {240, 110});
    ok.paint.color = Palette::go;
    ui.okButton = &Kit::Button(*ui.storyPanel, ok)->entity();

    ui.levelComplete = Panel(*panels, "LevelComplete", {1200, 760});
    Title(*ui.levelComplete, "LEVEL COMPLETE", 290);
    ui.rewardText = Figure(*ui.levelComplete, "Reward", "REWARD", 150);
    ui.totalRewardText = Figure(*ui.levelComplete, "Total", "TOTAL", 40);
    DoubleReward(*ButtonRow(*ui.levelComplete, -260, {{"Menu", "MENU"}, {"Restart", "RETRY"}, {"Next", "NEXT"}}));

    ui.lastLevelComplete = Panel(*panels, "LastLevelComplete", {1200, 760});
    Title(*ui.lastLevelComplete, "ALL LEVELS COMPLETE!", 290);
    Text* reward = Figure(*ui.lastLevelComplete, "Reward", "REWARD", 150);
    Text* total = Figure(*ui.lastLevelComplete, "Total", "TOTAL", 40);
    // The outcome writes the figures into the level-complete panel; this one repeats them.
    reward->entity().AddComponent<TextMirror>()->source = ui.rewardText;
    total->entity().AddComponent<TextMirror>()->source = ui.totalRewardText;
    DoubleReward(*ButtonRow(*ui.lastLevelComplete, -260, {{"Menu", "MENU"}, {"Restart", "RETRY"}}));

    ui.levelFailed = Panel(*panels, "LevelFailed", {1100, 560});
    Title(*ui.levelFailed, "LEVEL FAILED", 180, Palette::warn);
    Message(*ui.levelFailed, "Shake it off, captain. Try again!", {0, 40}, {900, 100}, TypeScale::button);
    ButtonRow(*ui.levelFailed, -170, {{"Menu", "MENU"}, {"Restart", "RETRY"}});

    ui.pausePanel = Panel(*panels, "Pause", {1100, 520});
    Title(*ui.pausePanel, "PAUSED", 160, Palette::text);
    ButtonRow(*ui.pausePanel, -80, {{"Resume", "RESUME"}, {"Restart", "RETRY"}, {"Menu", "MENU"}});

    ui.watchAd = Panel(*panels, "WatchAd", {1100, 520});
    Title(*ui.watchAd, "DOUBLE YOUR COINS?", 160);
    // Room for the message's two lines and a caption of two words on one.
    Message(*ui.watchAd, "Watch a short advert to double the reward.", {0, 30}, {900, 140}, TypeScale::message);
    ButtonRow(*ui.watchAd, -150, {{"Cancel", "NO THANKS"}, {"Watch", "WATCH"}}, 340);

    ui.noInternet = Panel(*panels, "NoInternet", {1000, 460});
    Title(*ui.noInternet, "NO INTERNET", 130, Palette::warn);
    Message(*ui.noInternet, "Connect to the internet and try again.", {0, 10}, {860, 100}, TypeScale::message);
    ButtonRow(*ui.noInternet, -140, {{"OK", "OK"}});

    ui.rateUs = Panel(*panels, "RateUs", {1000, 460});
    Title(*ui.rateUs, "ENJOYING THE FLIGHT?", 130);
    ButtonRow(*ui.rateUs, -100, {{"Later", "LATER"}, {"Rate", "RATE US"}});

    ui.menuLoadScreen = LoadScreen(*panels, "MenuLoadScreen", "MainMenu");
    ui.restartLoadScreen = LoadScreen(*panels, "RestartLoadScreen", "Gameplay");
    ui.nextLevelLoadScreen = LoadScreen(*panels, "NextLevelLoadScreen", "Gameplay");
    ui.nextLevelLoadScreen->GetComponent<sky::LoadScreen>()->leadsToNextLevel = true;

    // Every dialog slides in when shown; the load screens and the fade cover
    // the whole screen at once on purpose.
    for (Entity* panel : {ui.storyPanel, ui.levelComplete, ui.lastLevelComplete, ui.levelFailed, ui.pausePanel,
                          ui.watchAd, ui.noInternet, ui.rateUs})
        SlideIn::Attach(*panel, panel == ui.pausePanel ? SlideEdge::Top : SlideEdge::Bottom);

    ui.fade = Kit::Group(*panels, "Fade");
    Image* black = Kit::Paint(*ui.fade, {SpriteShape::Rectangle, Palette::clear, 24, false});
    ui.fade->AddComponent<ScreenFade>()->image = black;
    ui.fade->SetActive(false);
}

}  // namespace

GameplayUi GameplayUi::Build(Entity* root, const WorldLayout* world, Entity* worldRoot) {
    GameplayUi ui;
    BuildHud(*root, ui, world, worldRoot);
    BuildPanels(*root, ui);
    return ui;
}

Button* GameplayUi::PauseButton(Entity& parent) {
    ButtonDef pause;
    pause.name = "Pause";
    pause.caption = "II";
    pause.spot = Spot::At({1, 1}, {-100, -90}, {110, 100});
    pause.paint = {SpriteShape::RoundedRectangle, Palette::hudBox, 22, true};
    pause.label.size = TypeScale::prompt;
    return Kit::Button(parent, pause);
}

Text* GameplayUi::Caption(Entity* parent, const std::string& text) {
    Canvas* layer = Kit::Layer(parent, "Caption", 5);
    Text* t = HudBox(layer->entity(), "Box", Spot::At({0.5f, 0}, {0, 170}, {1500, 120}), TypeScale::prompt);
    t->text = text;
    return t;
}

}  // namespace sky

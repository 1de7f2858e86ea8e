#include "scenes/gameplay/GameplayUi.hpp"

#include <initializer_list>
#include <utility>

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
#include "scenes/hud/Layout.hpp"
#include "services/RadarMap.hpp"

namespace sky {
namespace {

constexpr Color kBox{0.08f, 0.12f, 0.18f, 0.72f};
constexpr Color kSheet{0.10f, 0.15f, 0.22f, 0.94f};
constexpr Color kDim{0, 0, 0, 0.45f};
constexpr Color kButton{0.18f, 0.47f, 0.78f, 1};
constexpr Color kGo{0.22f, 0.66f, 0.34f, 1};
constexpr Color kGold{1, 0.82f, 0.25f, 1};
constexpr Color kWarn{0.85f, 0.3f, 0.25f, 1};


Image* Fill(Entity& e, Color color, SpriteShape shape = SpriteShape::RoundedRectangle) {
    auto* img = e.AddComponent<Image>();
    img->shape = shape;
    img->color = color;
    img->cornerRadius = 24;
    return img;
}

Text* Label(Entity& parent, const char* name, const std::string& text, int size,
            TextAnchor align = TextAnchor::MiddleCenter, Color color = Color::white()) {
    Entity* e = Entity::Create(name, &parent);
    auto* r = e->AddComponent<RectTransform>();
    r->StretchToParent();
    r->sizeDelta = {-40, -20};  // a margin inside the box
    auto* t = e->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->bold = true;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

Entity* Box(Entity& parent, const char* name, Vector2 anchor, Vector2 at, Vector2 size, Color color) {
    Entity* e = Entity::Create(name, &parent);
    Place(*e, anchor, at, size);
    Fill(*e, color)->raycastTarget = false;
    return e;
}

Button* MakeButton(Entity& parent, const char* name, const std::string& caption, Vector2 at, Vector2 size,
                   Color color = kButton) {
    Entity* e = Entity::Create(name, &parent);
    Place(*e, {0.5f, 0.5f}, at, size);
    Fill(*e, color)->cornerRadius = 30;
    Label(*e, "Label", caption, 40);
    return e->AddComponent<Button>();
}

// A row of buttons centred at height `y` of their panel.
Entity* ButtonRow(Entity& panel, float y, std::initializer_list<std::pair<const char*, const char*>> buttons,
                  Color color = kButton) {
    Entity* row = Entity::Create("Buttons", &panel);
    row->AddComponent<RectTransform>()->StretchToParent();
    const float width = 260, gap = 40;
    const float total = static_cast<float>(buttons.size()) * width + static_cast<float>(buttons.size() - 1) * gap;
    float x = -total * 0.5f + width * 0.5f;
    for (const auto& [name, caption] : buttons) {
        MakeButton(*row, name, caption, {x, y}, {width, 110}, color);
        x += width + gap;
    }
    return row;
}

// The gold offer above a panel's row of buttons.
void DoubleReward(Entity& row) {
    Button* b = MakeButton(row, "DoubleReward", "DOUBLE REWARD", {0, -100}, {560, 110}, kGold);
    b->entity().FindChild("Label")->GetComponent<Text>()->color = Color{0.2f, 0.14f, 0.02f, 1};
}

// A panel: a dim sheet over the whole screen (it takes every tap, so the
// controls under it rest) holding a centred card.
Entity* Panel(Entity& parent, const char* name, Vector2 size, Color card = kSheet) {
    Entity* e = Entity::Create(name, &parent);
    e->AddComponent<RectTransform>()->StretchToParent();
    Fill(*e, kDim, SpriteShape::Rectangle);
    Entity* c = Entity::Create("Card", e);
    Place(*c, {0.5f, 0.5f}, {0, 0}, size);
    Fill(*c, card)->raycastTarget = false;
    e->SetActive(false);
    return e;
}

Text* Title(Entity& panel, const std::string& text, float y, Color color = kGold) {
    Entity* e = Entity::Create("Title", &panel);
    Place(*e, {0.5f, 0.5f}, {0, y}, {1000, 110});
    return Label(*e, "Label", text, 64, TextAnchor::MiddleCenter, color);
}

// "REWARD   1000" as a row; returns the value's label.
Text* Figure(Entity& panel, const char* name, const std::string& caption, float y) {
    Entity* row = Entity::Create(name, &panel);
    Place(*row, {0.5f, 0.5f}, {0, y}, {640, 90});
    Fill(*row, kBox)->raycastTarget = false;
    Label(*row, "Caption", caption, 40, TextAnchor::MiddleLeft);
    Entity* value = Entity::Create("Value", row);
    value->AddComponent<RectTransform>()->StretchToParent();
    auto* t = value->AddComponent<Text>();
    t->text = "0";
    t->fontSize = 48;
    t->bold = true;
    t->color = kGold;
    t->alignment = TextAnchor::MiddleRight;
    t->raycastTarget = false;
    return t;
}

Entity* LoadScreen(Entity& parent, const char* name) {
    Entity* e = Entity::Create(name, &parent);
    e->AddComponent<RectTransform>()->StretchToParent();
    Fill(*e, Color{0.05f, 0.08f, 0.12f, 1}, SpriteShape::Rectangle);
    Label(*e, "Label", "LOADING...", 72);
    e->SetActive(false);
    return e;
}

void BuildHud(Entity& root, GameplayUi& ui) {
    Entity* hud = Entity::Create("Hud", &root);
    hud->AddComponent<RectTransform>();
    ui.hud = hud->AddComponent<Canvas>();
    ui.hud->sortOrder = 1;

    ui.clockBox = Box(*hud, "Clock", {0.5f, 1}, {0, -60}, {260, 96}, kBox);
    ui.clock = Label(*ui.clockBox, "Label", "00:00", 60);

    // Narrow enough to pass between the speed meter and the button column; two lines fit.
    Entity* task = Box(*hud, "Task", {0.5f, 1}, {0, -165}, {1000, 96}, kBox);
    Text* taskText = Label(*task, "Label", "", 32);
    task->SetActive(false);
    auto* caption = hud->AddComponent<TaskCaption>();
    caption->box = task;
    caption->text = taskText;

    // Low between the turn buttons and the plane, so the sky ahead, where the
    // next checkpoint shows, stays clear. Its first fade-in shows the background.
    Entity* tower = Box(*hud, "Tower", {0.5f, 0}, {0, 265}, {1000, 110}, Color{0.05f, 0.2f, 0.14f, 0.85f});
    ui.towerText = Label(*tower, "Text", "", 34, TextAnchor::MiddleCenter, Color{0.75f, 1, 0.8f, 1});
    tower->SetActive(false);

    Entity* radar = Entity::Create("Radar", hud);
    Place(*radar, {0, 1}, {190, -480}, {250, 250});
    radar->AddComponent<RadarMap>()->range = 6000;

    Entity* rings = Box(*hud, "Rings", {0.5f, 1}, {-330, -60}, {260, 80}, kBox);
    auto* counter = hud->AddComponent<RingCounter>();
    counter->box = rings;
    counter->text = Label(*rings, "Label", "", 36, TextAnchor::MiddleCenter, kGold);

    Entity* pause = Entity::Create("Pause", hud);
    Place(*pause, {1, 1}, {-100, -90}, {110, 100});
    Fill(*pause, kBox)->cornerRadius = 22;
    Label(*pause, "Label", "II", 44);
    pause->AddComponent<Button>();
}

void BuildPanels(Entity& root, GameplayUi& ui) {
    Entity* panels = Entity::Create("Panels", &root);
    panels->AddComponent<RectTransform>();
    ui.panels = panels->AddComponent<Canvas>();
    ui.panels->sortOrder = 10;

    // The story: typed into Text by the story book, OK shown after a while.
    ui.storyPanel = Panel(*panels, "Story", {1300, 640});
    ui.storyTitle = Title(*ui.storyPanel, "", 230);
    Entity* story = Entity::Create("Text", ui.storyPanel);
    Place(*story, {0.5f, 0.5f}, {0, 20}, {1140, 300});
    auto* storyText = story->AddComponent<Text>();
    storyText->fontSize = 42;
    storyText->alignment = TextAnchor::UpperLeft;
    storyText->raycastTarget = false;
    ui.story = story->AddComponent<BookReadingScript>();
    Button* ok = MakeButton(*ui.storyPanel, "OK", "OK", {460, -235}, {240, 110}, kGo);
    ui.okButton = &ok->entity();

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
    Title(*ui.levelFailed, "LEVEL FAILED", 180, kWarn);
    Entity* message = Entity::Create("Message", ui.levelFailed);
    Place(*message, {0.5f, 0.5f}, {0, 40}, {900, 100});
    Label(*message, "Label", "Shake it off, captain. Try again!", 40);
    ButtonRow(*ui.levelFailed, -170, {{"Menu", "MENU"}, {"Restart", "RETRY"}});

    ui.pausePanel = Panel(*panels, "Pause", {1100, 520});
    Title(*ui.pausePanel, "PAUSED", 160, Color::white());
    ButtonRow(*ui.pausePanel, -80, {{"Resume", "RESUME"}, {"Restart", "RETRY"}, {"Menu", "MENU"}});

    ui.watchAd = Panel(*panels, "WatchAd", {1100, 520});
    Title(*ui.watchAd, "DOUBLE YOUR COINS?", 160);
    Entity* offer = Entity::Create("Message", ui.watchAd);
    Place(*offer, {0.5f, 0.5f}, {0, 30}, {900, 100});
    Label(*offer, "Label", "Watch a short advert to double the reward.", 38);
    ButtonRow(*ui.watchAd, -150, {{"Cancel", "NO THANKS"}, {"Watch", "WATCH"}});

    ui.noInternet = Panel(*panels, "NoInternet", {1000, 460});
    Title(*ui.noInternet, "NO INTERNET", 130, kWarn);
    Entity* offline = Entity::Create("Message", ui.noInternet);
    Place(*offline, {0.5f, 0.5f}, {0, 10}, {860, 100});
    Label(*offline, "Label", "Connect to the internet and try again.", 38);
    ButtonRow(*ui.noInternet, -140, {{"OK", "OK"}});

    ui.rateUs = Panel(*panels, "RateUs", {1000, 460});
    Title(*ui.rateUs, "ENJOYING THE FLIGHT?", 130);
    ButtonRow(*ui.rateUs, -100, {{"Later", "LATER"}, {"Rate", "RATE US"}});

    ui.menuLoadScreen = LoadScreen(*panels, "MenuLoadScreen");
    ui.restartLoadScreen = LoadScreen(*panels, "RestartLoadScreen");
    ui.nextLevelLoadScreen = LoadScreen(*panels, "NextLevelLoadScreen");

    ui.fade = Entity::Create("Fade", panels);
    ui.fade->AddComponent<RectTransform>()->StretchToParent();
    Image* black = Fill(*ui.fade, Color{0, 0, 0, 0}, SpriteShape::Rectangle);
    black->raycastTarget = false;
    ui.fade->AddComponent<ScreenFade>()->image = black;
    ui.fade->SetActive(false);
}

}  // namespace

GameplayUi GameplayUi::Build(Entity* root) {
    GameplayUi ui;
    BuildHud(*root, ui);
    BuildPanels(*root, ui);
    return ui;
}

Text* GameplayUi::Caption(Entity* parent, const std::string& text) {
    Entity* e = Entity::Create("Caption", parent);
    e->AddComponent<RectTransform>();
    e->AddComponent<Canvas>()->sortOrder = 5;
    Entity* box = Box(*e, "Box", {0.5f, 0}, {0, 170}, {1500, 120}, kBox);
    return Label(*box, "Label", text, 44);
}

}  // namespace sky

#include "scenes/missions/MissionPanels.hpp"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/menu/GameManager.hpp"
#include "game/menu/Menu.hpp"
#include "game/menu/Menu1.hpp"
#include "game/menu/gamplaymanager.hpp"
#include "game/startup/LoadingPercentage2.hpp"
#include "scenes/gameplay/GameplayUi.hpp"
#include "scenes/kit/CentredRow.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/kit/LoadingCard.hpp"
#include "scenes/kit/PanelMotion.hpp"

// The paths scripts and the demo pilot find the panels by, under the scene's root "Canvas"
// (which carries gamplaymanager and GameManager):
//   Canvas/GamePlay/Pause                                   the in-flight bar's pause button
//   Canvas/Pause/{Title,Buttons/{Menu,Replay,Resume}}
//   Canvas/LevelClear/{Title,Message,Buttons/{Menu,Replay,Next}}   Next hidden on the last mission
//   Canvas/GameOver/{Title,Message,Buttons/{Menu,Replay}}
//   Canvas/Loading/{Title,Dial/Percent}
// Every panel animates open and closed (Menu's "On", Menu1's "isOpen") and
// takes taps only while its animation is in "Open".

namespace sky {
namespace {

// Above the mission's flight controls, so an open panel takes the taps.
constexpr int kPanelsSortOrder = 10;

// Both panel components on one animated panel: the mission's control holds
// Menu, the level-scene menus Menu1.
Menu1* Animate(Entity& panel) {
    PanelMotion::Attach(panel);
    panel.AddComponent<Menu>();
    return panel.AddComponent<Menu1>();
}

Entity* Panel(Entity& canvas, const char* name, const std::string& title, Color titleColor, Vector2 size) {
    PopupDef d;
    d.name = name;
    d.cardSize = size;
    d.hidden = false;  // the animation hides it
    Entity* panel = Kit::MakePopup(canvas, d).root;
    TitleDef t;
    t.text = title;
    t.y = size.y * 0.5f - 110;
    t.color = titleColor;
    Kit::Title(*panel, t);
    return panel;
}

void Message(Entity& panel, const std::string& text, float y) {
    Entity* e = Kit::Group(panel, "Message", Spot::Centre({0, y}, {900, 100}));
    LabelDef d;
    d.text = text;
    d.size = TypeScale::message;
    d.bold = false;
    d.color = Palette::softText;
    Kit::Label(*e, d);
}

struct Choice {
    const char* name;
    const char* caption;
    Color color;
    std::function<void()> act;
};

// A row of a panel's buttons at height `y`, each bound to its handler.
Entity* Row(Entity& panel, float y, const std::vector<Choice>& choices) {
    ButtonsDef d;
    for (const Choice& c : choices) d.items.push_back({c.name, c.caption});
    d.centre = {0, y};
    Kit::ButtonGroup g = Kit::Buttons(panel, d);
    g.root->AddComponent<CentredRow>()->gap = d.gap.x;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        g.buttons[i]->GetComponent<Image>()->color = choices[i].color;
        g.buttons[i]->onClick.AddListener(choices[i].act);
    }
    return g.root;
}

}  // namespace

MissionPanels BuildMissionPanels(const GameContent&) {
    MissionPanels p;
    Canvas* layer = Kit::Layer(nullptr, "Canvas", kPanelsSortOrder);
    p.canvas = &layer->entity();
    auto* manager = p.canvas->AddComponent<gamplaymanager>();
    auto* game = p.canvas->AddComponent<GameManager>();
    game->Manager = manager;

    p.gameplay = Kit::Group(*p.canvas, "GamePlay");
    Menu1* bar = Animate(*p.gameplay);
    GameplayUi::PauseButton(*p.gameplay)->onClick.AddListener([game] { game->gamepause(); });

    p.pause = Panel(*p.canvas, "Pause", "PAUSED", Palette::text, {1100, 520});
    Menu1* pauseMenu = Animate(*p.pause);
    Row(*p.pause, -90, {{"Menu", "MENU", Palette::action, [=] { manager->Mainmenu(pauseMenu); }},
                        {"Replay", "REPLAY", Palette::action, [=] { manager->Replay(pauseMenu); }},
                        {"Resume", "RESUME", Palette::go, [=] { manager->Resume(pauseMenu); }}});

    p.levelClear = Panel(*p.canvas, "LevelClear", "MISSION COMPLETE", Palette::gold, {1200, 560});
    Menu1* clearMenu = Animate(*p.levelClear);
    Message(*p.levelClear, "Smooth flying, captain!", 40);
    Entity* clearRow = Row(*p.levelClear, -150,
                           {{"Menu", "MENU", Palette::action, [=] { manager->Mainmenu(clearMenu); }},
                            {"Replay", "REPLAY", Palette::action, [=] { manager->Replay(clearMenu); }},
                            {"Next", "NEXT", Palette::go, [=] { manager->Next(clearMenu); }}});
    manager->nextButton = clearRow->FindChild("Next");

    p.gameOver = Panel(*p.canvas, "GameOver", "MISSION FAILED", Palette::warn, {1100, 560});
    Menu1* overMenu = Animate(*p.gameOver);
    Message(*p.gameOver, "Shake it off and fly it again.", 40);
    Row(*p.gameOver, -150, {{"Menu", "MENU", Palette::action, [=] { manager->Mainmenu(overMenu); }},
                            {"Replay", "REPLAY", Palette::go, [=] { manager->Replay(overMenu); }}});

    LoadingCard loading = LoadingCard::Build(*p.canvas, "Loading");
    p.loading = loading.root;
    Menu1* loadingMenu = Animate(*p.loading);
    auto* percent = loading.dial->AddComponent<LoadingPercentage2>();
    percent->_MyText = loading.percent;
    percent->watched = &gamplaymanager::async1;

    manager->CurrentMenu = bar;
    manager->gamplaymenu = bar;
    manager->loadingmenu = loadingMenu;
    game->gameplaymenu = bar;
    game->Pause_Menu = pauseMenu;
    game->Levelclear_menu = clearMenu;
    game->GameOver_Menu = overMenu;
    return p;
}

}  // namespace sky

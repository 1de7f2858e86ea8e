#pragma once
#include <string>

namespace sky {

class BookReadingScript;
class Button;
class Canvas;
class Entity;
class MiniMapGTA;
class Text;
struct WorldLayout;

// The level scene's own interface on top of the flight controls: the HUD
// (clock, task, tower box, minimap, ring count, pause) and the panels (story,
// outcomes, pause, advert offer, no internet, rating, load screens, fade).
// Every part is found by its path under <root>:
//   Hud/Clock/Label  Hud/Task/Label  Hud/Tower/Text  Hud/Rings/Label  Hud/Pause
//   Hud/Radar (the minimap: View/Objective, View/Airports/<name>, Mask/Map/Player)
//   Panels/Story/{Title,Text,OK}
//   Panels/LevelComplete/{Title,Reward/Value,Total/Value,Buttons/{Menu,Restart,Next,DoubleReward}}
//   Panels/LastLevelComplete/{Title,Reward/Value,Total/Value,Buttons/{Menu,Restart,DoubleReward}}
//   Panels/LevelFailed/{Title,Message,Buttons/{Menu,Restart}}
//   Panels/Pause/Buttons/{Resume,Restart,Menu}
//   Panels/WatchAd/Buttons/{Watch,Cancel}  Panels/NoInternet/Buttons/OK  Panels/RateUs/Buttons/{Rate,Later}
//   Panels/{MenuLoadScreen,RestartLoadScreen,NextLevelLoadScreen}/{Loading,LoadingAd/Notice,Bar/Fill}  Panels/Fade
// The panels start hidden; a load screen loads its scene when first shown
// (the menu's MainMenu, the others Gameplay). The level's button handlers
// bind to the buttons by these paths.
struct GameplayUi {
    Canvas* hud = nullptr;
    Canvas* panels = nullptr;

    Text* clock = nullptr;       // the level clock's label; its box is Hud/Clock
    Entity* clockBox = nullptr;  // shown only in a timed level
    Text* towerText = nullptr;   // its parent Hud/Tower is the tower's background
    MiniMapGTA* miniMap = nullptr;

    Entity* storyPanel = nullptr;
    Text* storyTitle = nullptr;
    BookReadingScript* story = nullptr;
    Entity* okButton = nullptr;

    Entity* levelComplete = nullptr;
    Entity* lastLevelComplete = nullptr;
    Entity* levelFailed = nullptr;
    Text* rewardText = nullptr;
    Text* totalRewardText = nullptr;

    Entity* pausePanel = nullptr;
    Entity* watchAd = nullptr;
    Entity* noInternet = nullptr;
    Entity* rateUs = nullptr;
    Entity* menuLoadScreen = nullptr;
    Entity* restartLoadScreen = nullptr;
    Entity* nextLevelLoadScreen = nullptr;
    Entity* fade = nullptr;

    // The minimap draws `world`'s islands and marks the airports under `worldRoot` (both may be null).
    static GameplayUi Build(Entity* root, const WorldLayout* world = nullptr, Entity* worldRoot = nullptr);
    // A caption along the bottom of the screen on its own canvas (cutscenes).
    static Text* Caption(Entity* parent, const std::string& text);
    // The pause button in the top right corner, where a level and a mission both keep it.
    static Button* PauseButton(Entity& parent);
};

}  // namespace sky

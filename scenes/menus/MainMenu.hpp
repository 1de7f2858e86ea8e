#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

struct GameContent;

// The main menu (build index 1): play, plane selection, the settings, the
// privacy panel, rating, the exit confirmation, the coin wallet and the daily
// reward calendar, with the menu music. Entity paths:
//   BGMLoop                                    the menu music, kept across loads
//   MainMenu                                   the scene's root (MenuButtons, ManageCoins)
//   MainMenu/Rewards                           the reward clock (Time_System)
//   MainMenu/Sounds/{Click,Play}
//   MainMenu/Canvas/{Title,Tagline}
//   MainMenu/Canvas/Coins/{Icon,Label}         the balance
//   MainMenu/Canvas/Top/{Settings,Reward,Effect}   Effect: a reward waits
//   MainMenu/Canvas/Buttons/{Play,Planes}
//   MainMenu/Canvas/Links/Row/{Rate,Privacy,RemoveAds}
//   MainMenu/Panels/Settings/Card/{Title,Sound,Music,Vibration,Done}  (each slider at <row>/Slider)
//   MainMenu/Panels/Privacy/Card/{Title,Message,Buttons/{Read,Accept}}
//   MainMenu/Panels/Exit/Card/{Title,Message,Buttons/{Stay,Quit}}
//   MainMenu/Panels/Notice/Card/{Title,Message,Buttons/OK}
//   MainMenu/Panels/NoAds/Card/{Title,Message,Buttons/OK}
//   MainMenu/Panels/DailyReward/...            see DailyRewardPopup.hpp
//   MainMenu/Panels/{ModeLoadScreen,PlaneLoadScreen}/{Loading,LoadingAd,Bar/Fill}
// The panels start hidden (the reward popup opens by itself on a first start).
void BuildMainMenu(Scene& scene, const GameContent& content);

}  // namespace sky

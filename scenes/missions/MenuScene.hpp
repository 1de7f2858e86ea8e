#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

struct GameContent;

// The mission menu of the scene-per-level flow (build index 6, "Menu"): the
// choice of thirty missions with their locks, the model shop paid in "Cash",
// the sound and graphics settings, quit, and the loading panels. Run by the
// MenuManger on the root; every panel is an animated Menu1 panel. Paths:
//   Menu                                   the root, with MenuManger
//   Menu/Canvas/Main/{Title,Subtitle,Buttons/{Missions,Shop,Settings,Quit},MainMenu}
//       MainMenu carries TaptoContinue: back to the game's main menu
//   Menu/Canvas/Missions/{Title,Grid/Mission1..Mission30[/Lock],Back}
//   Menu/Canvas/Missions/Preview/{Mission1..Mission30,Objective/Label,Start,Lock}
//       Objective/Label is where the selected mission's objective text goes
//   Menu/Canvas/Shop/{Title,Cash,Model/<plane name>...,Prev,Next,Worth,Buy,Select,Back}
//       each model's entity is named after its plane; the name is its unlock key
//   Menu/Canvas/Settings/{Title,Sound,Graphics,Quality/{High,Medium,Low},Back}
//   Menu/Canvas/Store/{Title,Message,Buttons/OK}      when the cash is short
//   Menu/Canvas/Loading/{Title,Dial/Percent}           the mission's load
//   Menu/Canvas/MenuLoading/{Title,Dial/Percent}       the main menu's load
void BuildMenuScene(Scene& scene, const GameContent& content);

}  // namespace sky

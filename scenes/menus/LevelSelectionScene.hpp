#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

// The level-selection scene (build index 3) of the stored mode. Entity paths:
//   LevelSelection                       the root, with LevelSelection
//   LevelSelection/Canvas/Top/{Back,Title}   Canvas/Mode  the mode's name
//   LevelSelection/Canvas/List           the scroll view and its intro animator
//   LevelSelection/Canvas/List/Content/Level1 … Level10   the level buttons; children by
//       position: Lock (0, the padlock), Number (1), Veil (2) and Offer (3), the two that
//       go when an advert opens the level
//   LevelSelection/Canvas/WatchAd/{Title,Message,Buttons/{Cancel,Watch}}
//   LevelSelection/Canvas/Locked/{Title,Message,Buttons/OK}   a level further on
//   LevelSelection/Canvas/NoInternet/{Title,Message,Buttons/OK}
//   LevelSelection/Canvas/LoadScreen     the loading screen to the flight scene
void BuildLevelSelection(Scene& scene);

}  // namespace sky

#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

struct GameContent;

// The plane-selection scene (build index 4), the hangar: one plane at a time
// on a turntable, with its name, information sheet and price. Entity paths:
//   PlaneSelection                        the root, with machineSelection and ManageCoins
//   PlaneSelection/Stand, PlaneSelection/Planes/<plane name>   the turntable and the models
//   PreviewCamera, Sun                    roots of their own
//   PlaneSelection/Canvas/Top/{Back,Title,Coins/{Value,Add}}
//   PlaneSelection/Canvas/Turntable       the surface a drag turns the plane on
//   PlaneSelection/Canvas/Info/Sheet1 …   the information sheets; Canvas/InfoButton toggles Info
//   PlaneSelection/Canvas/Hangar/{Prev,Next,Name,Play}   Canvas/Hangar/Locked/{Price,Buy}
//   PlaneSelection/Canvas/Hangar/List/Content   the row of plane names the scroll bar follows
//   PlaneSelection/Canvas/{BuyPanel,Congrats,NotEnoughCoins,WatchAd,NoInternet}/Buttons/…
//   PlaneSelection/Canvas/LoadScreen      the loading screen to mode selection
void BuildPlaneSelection(Scene& scene, const GameContent& content);

}  // namespace sky

#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

// The mode-selection scene (build index 2). Entity paths:
//   ModeSelection                          the root, with ModeSelection; BGMLoop a root of its own
//   ModeSelection/Canvas/Top/{Back,Title}, and Top/Hangar when the hangar opened this screen
//   ModeSelection/Canvas/Modes/{FlightSim,CrashSim,FreeMode}   the mode cards (Caption, About; Lock hidden)
//   ModeSelection/Canvas/{LevelsLoading,FreeModeLoading,BackLoading}   loading screens
void BuildModeSelection(Scene& scene);

}  // namespace sky

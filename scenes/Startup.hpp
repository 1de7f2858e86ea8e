#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

struct GameContent;

// The scene the game opens with (build index 0): the splash, and the
// services that live from here to the end of the run (the ad manager, the
// remote ad switches and the analytics wrapper keep themselves across scene
// loads). The ad manager's start-up sequence leads to the main menu at build
// index 1. Entity paths:
//   MobAdsNetwork (with its ConsentController), ByteBrewConnection,
//   ByteBrewAnalytics                         roots of their own, kept across loads
//   Startup                                   the scene's own root
//   Startup/Splash/{Sky,Title,Tagline,Loading}   the splash screen
void BuildStartup(Scene& scene, const GameContent& content);

}  // namespace sky

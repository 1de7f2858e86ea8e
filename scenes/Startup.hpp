#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

// The scene the game opens with (build index 0): the splash, and the
// services that live from here to the end of the run (the ad manager and
// the analytics wrapper keep themselves across scene loads). It leads to the
// main menu at build index 1. Entity paths:
//   MobAdsNetwork, ByteBrewAnalytics          roots of their own, kept across loads
//   Startup                                   MenuWithoutAds
//   Startup/Splash/{Sky,Title,Tagline,Loading}   the splash screen
void BuildStartup(Scene& scene);

}  // namespace sky

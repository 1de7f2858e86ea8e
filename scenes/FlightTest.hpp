#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

struct GameContent;

// The flight on its own, before any level flow: the stored plane ("Player",
// plane 1 by default) lined up on the Home runway with the flight controls,
// the whole world around it, the chase camera, the sun and the day sky.
// Paths: FlightTest/Canvas/Controls/..., FlightTest/World/..., the plane as
// its own root named after it, FlightTest/Recorder logging its milestones.
void BuildFlightTest(Scene& scene, const GameContent& content);

}  // namespace sky

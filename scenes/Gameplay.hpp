#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

struct GameContent;

// The level scene of the main flow (build index 5): the whole world, every
// plane, the flight controls, the level HUD and panels, and the levels of the
// stored mode ("Mode"), from data/levels/. The level bootstrap on the root
// activates the stored level ("CurrentLevel" + mode) and plane ("Player").
// Entity paths, which the demo pilot and the scripts rely on:
//   Gameplay                          GamePlayReferences, GamePlayManager
//   Gameplay/Main Camera              Camera, SmoothCameraFollow
//   Gameplay/Sun, Gameplay/Sounds     the light; SoundController and its sources
//   Gameplay/World/...                the archipelago (see WorldBuilder); each
//                                     Airports/<name>/Volume asks planes to land
//   Gameplay/Canvas/Controls/...      the flight controls (see FlightHud)
//   Gameplay/Hud/..., Gameplay/Panels/...   the level HUD and panels (see GameplayUi)
//   Gameplay/Planes/<plane name>      one per plane of data/planes.json, in order;
//                                     only the stored one is active
//   Gameplay/StartPoints/Level<n>     where level n's plane rests (n = 1..12)
//   Gameplay/Levels/Level<n>/...      level n's content (see LevelBuilder);
//                                     e.g. Gameplay/Levels/Level3/Tasks/Task1/Route/CheckPoint2
//   Gameplay/Recorder                 FlightRecorder of the stored plane
// Everything it shows comes from `content`, loaded at start-up.
void BuildGameplay(Scene& scene, const GameContent& content);

}  // namespace sky

#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

struct GameContent;

// One mission scene of the scene-per-level flow ("Level1" … "Level30", build
// indices 7 … 36), built from data/missions/missionNN.json. Entity paths, which
// the demo pilot and the scripts rely on:
//   Level<n>                         GameplayControl, MissionScript, MissionGoal
//   Level<n>/Main Camera, Sun, Sounds
//   Level<n>/World/...                the archipelago; each Airports/<name>/Volume
//                                    holds AirportDetection, the mission's
//                                    destination tagged "Airport2"
//   Level<n>/Route/CheckPoint<i>      CheckPointsManager on Route, in flying order
//   Level<n>/Rings/Ring<i>            the red rings (RingScript)
//   Level<n>/Rescue                   the man to rescue (a boat or a swimmer) with
//                                    its beacon; hidden behind a route until it is flown
//   Level<n>/Destination              the beacon over the destination runway
//   Plane                            the stored plane ("Player"), a root of its own
//   Level<n>/Canvas/Controls/...      the flight controls (see FlightHud)
//   Canvas/GamePlay/Objective/Label  the objective (MissionScript)
//   Canvas/GamePlay/Countdown/Label  the countdown of a timed mission
//   Canvas/GamePlay/Prompt           PromptTextUI's line (hidden)
//   Canvas/GamePlay/Radar            the minimap
//   Canvas/GamePlay/Lesson/Message   the first flight's lessons (mission 1)
// The level-scene panels (pause, clear, game over, loading) are BuildMissionPanels'.
void BuildMission(Scene& scene, const GameContent& content, int number);

}  // namespace sky

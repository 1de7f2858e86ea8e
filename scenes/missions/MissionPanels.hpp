#pragma once

namespace sky {

class Entity;
struct GameContent;

// The level-scene menus every mission scene carries: the in-flight bar with
// its pause button, and the pause, level-clear, game-over and loading panels,
// run by the scene's gamplaymanager and GameManager. Each panel entity holds
// both panel components (Menu and Menu1), so the mission's own controls and
// the level-scene menus can open the same panel.
struct MissionPanels {
    Entity* canvas = nullptr;
    Entity* gameplay = nullptr;    // the in-flight bar (pause button, objective, countdown live here)
    Entity* pause = nullptr;
    Entity* levelClear = nullptr;  // replay, next, menu
    Entity* gameOver = nullptr;    // replay, menu
    Entity* loading = nullptr;     // progress label of the running scene load
};

// Builds the panels under a new canvas entity named "Canvas" at the scene's
// root; the mission builder adds its own widgets (objective, countdown,
// prompts) under `gameplay`.
MissionPanels BuildMissionPanels(const GameContent& content);

}  // namespace sky

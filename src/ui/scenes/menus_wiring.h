#pragma once
// Puts the menu windows into the game scene (dungeon list, options, pause window, the layered
// hero figures) and connects them to the game manager's start-up and the main menu's buttons.
namespace ashgrove {

class Engine;
class GameManager;
class Node;

// Call once the game scene's other objects exist (after the combat wiring, whose hero it
// dresses). Fills initDungeonList and initMainMenu, the Play and Options buttons and the pause
// button of a run.
void WireMenus(Engine& engine, Node& gameSceneRoot, GameManager& manager);

}  // namespace ashgrove

#pragma once
// Builds the dungeon's part of the game scene (grid, markers, overlays, message line) and fills
// the game manager's run slots that belong to the dungeon.
namespace ashgrove {

class Engine;
class Node;
class GameManager;

void WireDungeon(Engine& engine, Node& gameSceneRoot, GameManager& manager);

}  // namespace ashgrove

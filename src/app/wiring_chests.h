#pragma once
// Builds the chest window in the game scene and connects the treasure manager: the start-up
// loading of gems and materials, the chest of the last floor, the doubling video.
namespace ashgrove {

class Engine;
class Node;
class GameManager;

// After the dungeon and combat wiring (it takes over their chest seams) and after the ads.
void WireChests(Engine& engine, Node& gameSceneRoot, GameManager& manager);

}  // namespace ashgrove

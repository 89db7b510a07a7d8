#pragma once
// Builds the teleport figure, the spell effects and the teleport and imp windows in the game
// scene, and fills the dungeon's slots for the fountain, the teleport, the imp and the reset.
namespace ashgrove {

class Engine;
class Node;
class GameManager;

// After the dungeon, combat and ads wiring (it fills the dungeon's slots and uses the ads).
void WireEncounters(Engine& engine, Node& gameSceneRoot, GameManager& manager);

}  // namespace ashgrove

#pragma once
// Builds the fight's and the rewards' part of the game scene and fills the game manager's
// start-up and run slots that belong to them.
namespace ashgrove {

class Engine;
class Node;
class GameManager;

void WireCombat(Engine& engine, Node& gameSceneRoot, GameManager& manager);

}  // namespace ashgrove

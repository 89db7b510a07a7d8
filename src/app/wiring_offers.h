#pragma once
// Builds the card offer, wizard and well windows in the game scene and connects them to the
// floor: the tile taps that open them and the wizard's discount when a floor rolls one.
namespace ashgrove {

class Engine;
class Node;
class GameManager;

// After the dungeon wiring (it fills the floor's encounter slots) and after the chest window,
// so that these windows lie over everything.
void WireOffers(Engine& engine, Node& gameSceneRoot, GameManager& manager);

}  // namespace ashgrove

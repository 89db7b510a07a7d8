#pragma once
// Builds the chest window of the game scene (the chest, its effects, the rising reward panel,
// the whole-screen tap area and the doubling-video panel) and hands its parts to the manager.
namespace ashgrove {

class Engine;
class Node;
class TreasureManager;

// The window root is "ChestWindow" under `parent`, hidden until a chest is picked.
Node& BuildChestWindow(Engine& engine, Node& parent, TreasureManager& manager);

}  // namespace ashgrove

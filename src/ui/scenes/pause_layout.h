#pragma once
// The pause window of a run, its leave-dungeon confirmation, and the pause button shown at the
// top of the screen while a run is played.
namespace ashgrove {

class Engine;
class Node;
class PauseMenu;

PauseMenu& BuildPauseMenu(Engine& engine, Node& parent);

}  // namespace ashgrove

#pragma once
// The options window in the game scene: a switch for sound effects and one for music.
namespace ashgrove {

class Engine;
class Node;
class Options;

Options& BuildOptionsWindow(Engine& engine, Node& parent);

}  // namespace ashgrove

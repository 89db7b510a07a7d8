#pragma once
// The main menu's nodes in the game scene: the hero's world, the title art, the play button,
// the balances and the menu buttons that slide in and out.
namespace ashgrove {

class Engine;
class GameManager;
class Node;
struct Content;

void BuildMainMenu(Engine& engine, Node& root, const Content* content, GameManager& manager);

}  // namespace ashgrove

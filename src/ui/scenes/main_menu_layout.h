#pragma once
// The main menu's nodes in the game scene: the hero's world, the title art, the play button,
// the balances and the menu buttons that slide in and out.
#include <functional>

namespace ashgrove {

class Engine;
class GameManager;
class MainMenu;
class MenuMoveTo;
class Node;
struct Content;

void BuildMainMenu(Engine& engine, Node& root, const Content* content, GameManager& manager);
// The options button below the play button; it slides in and out with the menu.
MenuMoveTo& AddOptionsButton(Engine& engine, MainMenu& menu, std::function<void()> onClick);

}  // namespace ashgrove

#pragma once
// The dungeon list window in the game scene: title, close button, the scrolled zigzag of
// entries with its up and down buttons, the fixed locked entries and the endless information.
namespace ashgrove {

class Engine;
class Node;
class SelectDungeon;

inline constexpr int kLockedListItems = 3;
// List units are drawn this many canvas pixels wide.
inline constexpr float kDungeonListScale = 2.0f;

SelectDungeon& BuildDungeonList(Engine& engine, Node& parent);

}  // namespace ashgrove

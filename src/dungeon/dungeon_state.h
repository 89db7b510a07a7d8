#pragma once
// The floor as the automation harness reports it: the key flags, the monsters left, every
// tile's state, contents, lock count, taps and monster values, and the message queue.
#include <nlohmann/json.hpp>

namespace ashgrove {

class AreaManager;
class DungeonMessage;
class Node;

nlohmann::json FloorStateToJson(const AreaManager& manager);
nlohmann::json MessageQueueToJson(const DungeonMessage& message);
// The tile's node for a tap by row and column; nullptr outside the grid.
Node* TileNode(const AreaManager& manager, int row, int column);

}  // namespace ashgrove

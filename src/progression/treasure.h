#pragma once
// An authored kind of treasure: what a tile, a chest or the shop hands out. Gems and materials
// keep their stock in PlayerStats at position index - 1 of the matching array.
#include <string>

#include "core/globals.h"

namespace ashgrove {

struct Equipment;

struct Treasure {
    using TreasureType = ashgrove::TreasureType;

    std::string id;  // content identity, used by references in the content files
    int index = 0;   // 1-based number within its list (gems, materials); 0 for other kinds
    TreasureType treasureType = TreasureType::gold;
    std::string treasureName;
    int basicAmount = 1;
    int price = 10;
    std::string sprite;
    const Equipment* equipment = nullptr;  // materials only: the piece that consumes it
    bool floatAnimation = true;

    // A material shows its piece's class picture: TreasureSprite() in progression/equipment.h.
};

}  // namespace ashgrove

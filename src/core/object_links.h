#pragma once
// Shared references to scene objects and content records that several parts of the game need:
// the HUD's value labels, the treasures everyone pays out, the shop's ad slots.
#include <string>
#include <vector>

#include "platform/node.h"
#include "progression/shop_slot.h"

namespace ashgrove {

class ObjectLinks {
public:
    static inline ObjectLinks* instance = nullptr;
    ObjectLinks() { instance = this; }
    ~ObjectLinks() {
        if (instance == this) instance = nullptr;
    }
    ObjectLinks(const ObjectLinks&) = delete;
    ObjectLinks& operator=(const ObjectLinks&) = delete;

    // Animated number labels of the value displays.
    std::vector<NodeRef> goldIconsText, gemsIconsText, levelIconsText, HPIconsText,
        strengthIconsText;
    NodeRef inventoryIcon;  // where picked treasure flies to
    NodeRef expStatProgressBar, expStatText;
    NodeRef keyHolder;
    NodeRef equipmentWarning, questsWarning;
    NodeRef dungeonMessage;

    // The scene's gold and gem rows of the shop (copies of the authored rows, with their
    // run-time bonus): element 0 of the gold list and element 8 of the gem list are the rows
    // whose quantities the two video rewards pay.
    std::vector<ShopSlot> goldInAps, gemsInAps;

    const Treasure* goldTreasure = nullptr;
    const Treasure* goldManyTreasure = nullptr;
    const Treasure* gemTreasure = nullptr;
    std::vector<std::string> bonesSprites;
    std::vector<const Treasure*> treasureCrates;
};

}  // namespace ashgrove

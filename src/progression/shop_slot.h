#pragma once
// One authored row of the shop: what it sells, how it is paid, and its authored quantity and
// price. The shop keeps its own copies and fills the run-time fields (bonus, stock quantities).
#include "progression/treasure.h"

namespace ashgrove {

enum class ShopItems : int { gold = 0, treasure = 1, gems = 3, empty = 4 };
enum class Currency : int { gold = 0, videoAd = 2, gems = 3, empty = 4 };

struct ShopSlot {
    int index = 0;  // 1-based number of a material row; compared with shopSlotInSale
    ShopItems itemToBuy = ShopItems::empty;
    Currency currency = Currency::empty;
    int itemQuantity = 0;
    float price = 0.0f;
    bool addBonus = false;
    int bonus = 0;  // run-time: the bonus quantity of the last redraw
    const Treasure* treasure = nullptr;
    float QuantityPosY = 0.0f;  // 0 means -4.5
};

}  // namespace ashgrove

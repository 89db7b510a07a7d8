#pragma once
// The authored record of one hero: its level-up gains, its unlock price and the pictures of its
// equipment classes. Player.equipCharacters holds the five of them in hero order.
#include <string>
#include <vector>

#include "platform/color.h"

namespace ashgrove {

struct EquipCharacter {
    std::string characterName;  // display name
    int HPperLevel = 3;
    int STRraiseEachXthLevel = 3;  // positive
    // One picture per equipment class: element c - 1 is drawn for class c.
    std::vector<std::string> helmets, shields, armors, weapons;
    std::string dummy;       // the figure of this hero in the sprite kit
    int unlockCurrency = 0;  // Currency value: 0 gold, 3 gems
    int unlockAmount = 0;
    // Taken from the figure when the appearance object is created; not authored.
    Color origHeadColor, origEarsColor, origEyesColor, origBodyColor;
};

enum class CharacterBodyPart : int { eyesOnly = 0, wholeBody = 1 };

}  // namespace ashgrove

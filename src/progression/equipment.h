#pragma once
// An authored piece of equipment and the values derived from its stored upgrade count
// (PlayerStats.equipmentLevels at index - 1): level, class, picture and the artefact bonus.
#include <array>
#include <cstddef>
#include <string>

#include "core/calculations.h"
#include "core/globals.h"
#include "progression/treasure.h"

namespace ashgrove {

struct Equipment {
    using EquipmentType = ashgrove::EquipmentType;

    int index = 1;
    EquipmentType equipmentType = EquipmentType::weapon;
    std::array<std::string, Globals::maxEquipClass> equipmentSprites{};  // class 1 to 5
    std::string description;  // shown as the piece's name
    const Treasure* material = nullptr;
    const Treasure* gem = nullptr;
    float weaponAddonToSTR = 1.0f;
    float weaponAddonToArtefact = 0.0f;

    // The stored upgrade count; an index outside the loaded levels counts as 0 (a new piece).
    int storedLevel() const {
        const auto& levels = Globals::playerStats.equipmentLevels;
        if (index < 1 || static_cast<std::size_t>(index) > levels.size()) return 0;
        return levels[static_cast<std::size_t>(index) - 1];
    }
    int level() const { return storedLevel() + 1; }
    int equipClass() const {
        const int c = storedLevel() / 10 + 1;
        return c < 1 ? 1 : (c > Globals::maxEquipClass ? Globals::maxEquipClass : c);
    }
    const std::string& equipmentSprite() const {
        return equipmentSprites[static_cast<std::size_t>(equipClass() - 1)];
    }
};

// What a piece adds to the strength of artefact powers: trunc(weaponAddonToArtefact x level).
// The equipment manager's BonusToArtefacts forwards here.
inline int BonusToArtefacts(const Equipment& equipment) {
    return Calculations::Trunc(equipment.weaponAddonToArtefact *
                               static_cast<float>(equipment.level()));
}

// The picture a treasure shows: a material shows its piece's class picture.
inline const std::string& TreasureSprite(const Treasure& treasure) {
    if (treasure.treasureType == TreasureType::material && treasure.equipment != nullptr) {
        return treasure.equipment->equipmentSprite();
    }
    return treasure.sprite;
}

}  // namespace ashgrove

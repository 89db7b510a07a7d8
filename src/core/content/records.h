#pragma once
// Readers of the single content records. References to other records (treasure ids, equipment
// indexes, area ids) are checked and linked by the loader once every file is read.
#include <string>

#include "core/content/json_reader.h"

namespace ashgrove::content {

// Reference fields as authored, kept until the loader links them.
struct PendingTreasure {
    Treasure treasure;
    std::optional<int> equipmentIndex;
};
struct PendingEquipment {
    Equipment equipment;
    std::string material;
    std::string gem;
};
struct PendingTreasureEntry {
    std::string treasure;
    int weight = 0;
};

PendingTreasure ReadTreasure(RecordReader& r);
PendingEquipment ReadEquipment(RecordReader& r);
Artefact ReadArtefact(RecordReader& r);
Keyframe ReadKeyframe(RecordReader& r);
Monster ReadMonster(RecordReader& r);
EquipCharacter ReadHero(RecordReader& r);
Area::LocationConfig ReadLocationConfig(RecordReader& r);
Area::SpellsInArea ReadSpellEntry(RecordReader& r);
Area::SpecialEncountersInArea ReadEncounterEntry(RecordReader& r);
PendingTreasureEntry ReadTreasureEntry(RecordReader& r);
TileSet ReadTileSet(RecordReader& r);
Spell ReadSpell(RecordReader& r);
SpecialEncounter ReadSpecialEncounter(RecordReader& r);
// The row with its treasure id ("" for none) in the second member.
std::pair<ShopSlot, std::string> ReadShopSlot(RecordReader& r);

}  // namespace ashgrove::content

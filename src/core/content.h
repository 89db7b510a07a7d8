#pragma once
// Every authored definition of the game, read from the JSON files of a content folder, and the
// static slot through which the formulas reach it. References between records are pointers
// into the same Content, so a Content moves but never copies.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "combat/artefact.h"
#include "combat/monster.h"
#include "dungeon/area.h"
#include "dungeon/spell.h"
#include "platform/curve.h"
#include "progression/equipment.h"
#include "progression/shop_slot.h"
#include "progression/treasure.h"
#include "ui/equip_character.h"
#include "ui/menu_area.h"

namespace ashgrove {

struct ShopContent {
    std::vector<ShopSlot> materialRows;  // sell a crafting material for gold; index 1..n
    std::vector<ShopSlot> goldInAps;     // rows that sell gold; element 0 pays the gold video
    std::vector<ShopSlot> gemsInAps;     // rows that sell gems; element 8 pays the gems video
};

struct Content {
    Content() = default;
    Content(Content&&) = default;
    Content& operator=(Content&&) = default;
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // Five hero records in hero order (Player.equipCharacters) and their five menu worlds.
    std::vector<EquipCharacter> heroes;
    std::vector<MenuArea> menuAreas;
    std::vector<Area> areas;
    std::vector<TileSet> tileSets;
    std::vector<Spell> spells;                        // found by spellName
    std::vector<SpecialEncounter> specialEncounters;  // one per kind

    std::vector<Treasure> treasures;               // every kind, in file order
    std::vector<const Treasure*> gems, materials;  // TreasureManager's lists, ordered by index
    const Treasure* goldTreasure = nullptr;
    const Treasure* goldManyTreasure = nullptr;
    const Treasure* gemTreasure = nullptr;  // the gem kind with index 1: the spendable balance
    const Treasure* dailyRewardTreasure = nullptr;
    std::vector<const Treasure*> treasureCrates;
    std::vector<std::string> bonesSprites;

    std::vector<Artefact> artefacts;        // element k - 1 has index k
    Curve upgradeCurve;                     // ArtefactsManager.upgradeCurve
    std::vector<Equipment> equipment;       // element k - 1 has index k
    std::vector<Monster> monsterTemplates;  // MonstersManager.monsterTemplates
    int gemsNeededPerAttempt = 10;          // the rise of the gem revive price per revive
    ShopContent shop;

    // Lookups by identity; nullptr when there is none.
    const Treasure* FindTreasure(const std::string& id) const;
    const Equipment* FindEquipment(int index) const;
    const Artefact* FindArtefact(int index) const;
    const Area* FindArea(const std::string& id) const;
    const Spell* FindSpell(const std::string& spellName) const;
    const SpecialEncounter* FindSpecialEncounter(SpecialEncounterType type) const;

    // The content the game runs with; the game installs it at start and clears it at the end.
    static inline const Content* instance = nullptr;
};

// A content error names the file, the record and the field, e.g.
// content/heroes.json: heroes[2]: field "HPperLevel": expected a positive integer
struct ContentError {
    std::string file;
    std::string record;  // empty when the whole file is at fault
    std::string field;   // empty when the record as a whole is at fault
    std::string problem;

    std::string Message() const;
};

class ContentResult {
  public:
    ContentResult(Content content) : value_(std::move(content)) {}
    ContentResult(ContentError error) : value_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<Content>(value_); }
    Content& content() { return std::get<Content>(value_); }
    const ContentError& error() const { return std::get<ContentError>(value_); }

  private:
    std::variant<Content, ContentError> value_;
};

// Reads heroes.json, areas.json, spells.json, treasures.json, artefacts.json, equipment.json,
// monsters.json and shop.json from the folder, validates them and links the references. Never
// throws.
ContentResult LoadContent(const std::filesystem::path& dir);

}  // namespace ashgrove

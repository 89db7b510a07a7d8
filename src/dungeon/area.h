#pragma once
// An authored hero world (Area) and an alternative dungeon look (TileSet): the pictures of the
// tiles, what tiles may hold and with which weights. Floor generation reads them.
#include <string>
#include <vector>

#include "combat/monster.h"
#include "core/globals.h"
#include "platform/vector_math.h"
#include "progression/treasure.h"

namespace ashgrove {

struct Area {
    struct LocationConfig {
        std::string locationSprite;
        int weight = 0;
    };
    struct TreasuresInArea {
        const Treasure* treasure = nullptr;
        int weight = 0;
    };
    // The spell by its spellName; the spell records are resolved by the dungeon code.
    struct SpellsInArea {
        std::string spell;
        int weight = 0;
        int minDungNo = 1;  // carried, not applied by the spell pick
    };
    // The encounter by its kind; there is one encounter record per kind.
    struct SpecialEncountersInArea {
        SpecialEncounterType specialEncounter = SpecialEncounterType::none;
        int weight = 0;
        int minDungNo = 1;
    };

    std::string id;  // content identity, referenced by the menu areas
    std::string stairsUp, stairsDownLocked, stairsDownUnlocked;
    std::vector<LocationConfig> tilesSpring, tilesSummer, tilesAutumn, tilesWinter;
    std::vector<LocationConfig> basicSpritesDungeon;
    std::vector<TreasuresInArea> goldHealthStrengthInArea, gemsInArea, materialsInArea,
        chestsInArea;
    std::vector<SpellsInArea> spellsInArea;
    std::vector<SpecialEncountersInArea> specialEncounterInArea;
    int weightNothing = 550;
    int weightMonster = 160;
    int weightTreasure = 110;
    int weightSpecEncounter = 8;
    int weightSpell = 10;
};

struct TileSet {
    std::string id;
    std::vector<Area::LocationConfig> DungeonImageBottom, TilesHidden, TilesFloor;
    std::vector<Monster> MonsterTemplates;
    std::string ProgressBarNormal, ProgressBarInfinite, ProgressBarParts;
    std::string StairsUp, StairsDownLocked, StairsDownUnlocked;
    std::string SelectDungLocked, SelectDungUnlocked, TileBlocker;
    Vec2 ArtefactsRTPos{-210.0f, 169.0f};
    Vec2 LvlExpBarRTPos{307.0f, 55.0f};
    Vec2 PlayerInGameOffset{0.0f, -0.2f};
};

}  // namespace ashgrove

#pragma once
// The player's progress record: everything that survives a restart. Globals holds exactly one.
// Per-hero arrays have five elements, indexed by hero number - 1.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/date_time.h"

namespace ashgrove {

inline constexpr int NumberOfHeroes = 5;

template <typename T>
using PerHero = std::array<T, NumberOfHeroes>;

struct PlayerStats {
    int selectedChar = 1;
    int Language = 0;  // 1-based column of the text table; LoadAll sets it to 1
    int gold = 50;
    std::vector<int> gems;       // by gem treasure index - 1; element 0 is the spendable balance
    std::vector<int> materials;  // by material treasure index - 1
    PerHero<int> exp{};
    PerHero<int> level{};
    PerHero<int> HP{};
    PerHero<int> strength{};
    PerHero<int> initiative{};
    PerHero<int> unlockedCharacter{};
    int finishedDungeon = 0;

    // 1-based definition indexes of what each hero wears; fixed, set again at every start.
    PerHero<std::uint8_t> equippedWeapon{1, 5, 9, 13, 17};
    PerHero<std::uint8_t> equippedArmor{2, 6, 10, 14, 18};
    PerHero<std::uint8_t> equippedHelmet{3, 7, 11, 15, 19};
    PerHero<std::uint8_t> equippedShield{4, 8, 12, 16, 20};
    PerHero<std::uint8_t> equippedArtefact1{1, 6, 10, 5, 17};
    PerHero<std::uint8_t> equippedArtefact2{4, 2, 15, 3, 18};
    PerHero<std::uint8_t> equippedArtefact3{11, 14, 9, 8, 19};
    PerHero<std::uint8_t> equippedArtefact4{13, 16, 7, 12, 20};

    bool sounds = true;
    bool music = true;
    bool reviewed = false;
    bool watchedAdInShop = false;
    bool watchedAdInGame = false;
    bool watchedAdGemsInShop = false;

    std::vector<std::uint8_t> artefacts;         // level by artefact index - 1; 0 = not found
    std::vector<int> equipmentLevels;            // upgrade count by equipment index - 1
    std::vector<std::uint8_t> monstersRevealed;  // bestiary flags by monster index

    DateTime lastTreasureGeneration = DateTime::MinValue();
    DateTime nextShopRefresh = DateTime::MinValue();

    int totalMonstersKilled = 0;
    int totalHPHealed = 0;
    int totalGoldCollected = 0;
    int totalGoldSpent = 0;
    int totalRecourcesCollected = 0;
    int totalRecourcesSpent = 0;
    int totalDamageDealt = 0;
    int totalRevived = 0;
    int totalUpgradesPerformed = 0;

    std::vector<int> shopMaterialsTypes;
    std::vector<int> shopMaterialsQuantities;
    int shopSlotInSale = 0;

    int questMonstersKilled = 0;
    int questHPHealed = 0;
    int questGoldCollected = 0;
    int questGoldSpent = 0;
    int questResourcesCollected = 0;
    int questResourcesSpent = 0;
    int questDamageDealt = 0;
    int questUpgradedTimes = 0;
    int questRevivedTimes = 0;
};

}  // namespace ashgrove

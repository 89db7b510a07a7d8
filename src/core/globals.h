#pragma once
// The shared game state: constants, the fixed hero tables, the state of the current run and
// the one progress record. Every part of the game reads and writes these fields directly.
#include <array>

#include "core/player_stats.h"

namespace ashgrove {

struct TileSet;
struct MenuArea;

enum class TreasureType : int { gold = 0, gems = 1, chest = 2, health = 3, strength = 4, material = 5, crate = 6 };
enum class EquipmentType : int { weapon = 0, armor = 1, shield = 2, helmet = 3, pants = 4, boots = 5 };
enum class SpecialEncounterType : int {
    none = 0,
    specialOffer = 1,
    wizard = 2,
    well = 3,
    fountain = 4,
    quest = 5,
    teleport2floors = 6,
    teleportToBottom = 7,
};
enum class GameState : int { mainMenu = 0, game = 1, gamePaused = 2 };

struct Globals {
    static constexpr int NumberOfCharacters = NumberOfHeroes;
    static constexpr int hoursForFullTreasures = 4;
    static constexpr int hoursForShopRefresh = 1;
    static constexpr float crateIsNotEmptyProbab = 0.35f;
    static constexpr int maxArtefactLevel = 50;
    static constexpr int localQuestDurationMinutes = 360;
    static constexpr int maxEquipClass = 5;
    static constexpr int maxEquipStars = 10;
    static constexpr int UseTileSetEachDung = 2;
    static constexpr int _floorsInDungeon = 10;

    static constexpr PerHero<int> InitialHP{45, 40, 35, 30, 30};
    static constexpr PerHero<int> initialStrength{3, 3, 3, 3, 3};
    static constexpr PerHero<int> initialInitiative{1, 1, 1, 1, 1};
    static constexpr PerHero<int> charactersUnlockAfterDungeon{0, 2, 4, 6, 10};
    static constexpr std::array<int, 4> artefactUnlockedLevels{5, 15, 30, 50};

    // Run and service state; meaningless in the main menu.
    static inline bool infiniteDungeon = false;
    static inline const TileSet* ActualTileSet = nullptr;
    static inline const MenuArea* actualMenuArea = nullptr;
    static inline int actualDungeon = 0;
    static inline int actualDungeonFloor = 0;
    static inline int actualPlayersStrength = 0;
    static inline int actualPlayersHP = 0;  // the hero's HP when the exchange started
    static inline int monstersKilled = 0;   // kills in the current run
    static inline bool usedLoadingScreen = false;
    static inline int SeasonIndex = 0;
    static inline bool AnalyticsInitialized = false;
    static inline bool AdsInitialized = false;

    static inline PlayerStats playerStats{};

    static int floorsInDungeon() { return _floorsInDungeon; }
    // The shop's ad slots (content reached through ObjectLinks): gold of slot 0 and gems of slot 8.
    static int goldWatchAd();
    static int gemsWatchAd();

    // Back to the values after construction: a new game (each test, a restart after a restore).
    static void Reset();

    // 1 spring (5 March - 4 June), 2 summer, 3 autumn (5 Sept - 30 Nov), 4 winter.
    static int SeasonOf(int month, int day);
};

}  // namespace ashgrove

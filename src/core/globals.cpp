/*
 * Puts the shared state back to its starting values and maps a date to a season.
 */
#include "core/globals.h"

namespace ashgrove {

void Globals::Reset() {
    infiniteDungeon = false;
    playerStats = PlayerStats{};
    ActualTileSet = nullptr;
    actualMenuArea = nullptr;
    actualDungeon = 0;
    actualDungeonFloor = 0;
    actualPlayersStrength = 0;
    actualPlayersHP = 0;
    monstersKilled = 0;
    usedLoadingScreen = false;
    SeasonIndex = 0;
    AnalyticsInitialized = false;
    AdsInitialized = false;
}

int Globals::SeasonOf(int month, int day) {
    // Month and day form one number: 4 June is 604 and gives 1, 5 June is 605 and gives 2.
    const int v = month * 100 + day;
    if (v >= 305 && v <= 604) return 1;
    if (v >= 605 && v <= 904) return 2;
    if (v >= 905 && v <= 1200) return 3;
    return 4;
}

}  // namespace ashgrove

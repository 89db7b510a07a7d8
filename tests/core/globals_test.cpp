// The shared game state after construction, the fixed tables and the season rule.
#include "core/globals.h"

#include <gtest/gtest.h>

namespace ashgrove {
namespace {

// Globals is static and keeps its values between tests, so some fields are first set to something
// other than their defaults. Without that, a Reset that did nothing could still pass.
TEST(GlobalsTest, ResetGivesTheValuesAfterConstruction) {
    Globals::infiniteDungeon = true;
    Globals::actualDungeon = 7;
    Globals::actualDungeonFloor = 3;
    Globals::actualPlayersStrength = 12;
    Globals::usedLoadingScreen = true;
    Globals::SeasonIndex = 2;
    Globals::AnalyticsInitialized = true;
    Globals::AdsInitialized = true;
    Globals::playerStats.gold = 1;
    Globals::playerStats.level[2] = 9;
    Globals::playerStats.gems = {4};
    Globals::playerStats.totalGoldSpent = 5;
    Globals::Reset();

    EXPECT_FALSE(Globals::infiniteDungeon);
    EXPECT_EQ(Globals::ActualTileSet, nullptr);
    EXPECT_EQ(Globals::actualMenuArea, nullptr);
    EXPECT_EQ(Globals::actualDungeon, 0);
    EXPECT_EQ(Globals::actualDungeonFloor, 0);
    EXPECT_EQ(Globals::actualPlayersStrength, 0);
    EXPECT_FALSE(Globals::usedLoadingScreen);
    EXPECT_EQ(Globals::SeasonIndex, 0);
    EXPECT_FALSE(Globals::AnalyticsInitialized);
    EXPECT_FALSE(Globals::AdsInitialized);

    const PlayerStats& ps = Globals::playerStats;
    // The chosen hero counts from 1, while the per-hero tables count from 0: hero 1 reads element
    // 0.
    EXPECT_EQ(ps.selectedChar, 1);
    EXPECT_EQ(ps.Language, 0);
    EXPECT_EQ(ps.gold, 50);
    EXPECT_TRUE(ps.gems.empty());
    EXPECT_TRUE(ps.materials.empty());
    for (int h = 0; h < Globals::NumberOfCharacters; ++h) {
        EXPECT_EQ(ps.exp[h], 0);
        EXPECT_EQ(ps.level[h], 0);
        EXPECT_EQ(ps.HP[h], 0);
        EXPECT_EQ(ps.strength[h], 0);
        EXPECT_EQ(ps.initiative[h], 0);
        EXPECT_EQ(ps.unlockedCharacter[h], 0);
    }
    EXPECT_EQ(ps.finishedDungeon, 0);
    // The four equipment tables hold item numbers in hero order. Element h holds weapon 4h+1,
    // armor 4h+2, helmet 4h+3 and shield 4h+4, so element 2 gives 9, 10, 11 and 12.
    EXPECT_EQ(ps.equippedWeapon, (PerHero<std::uint8_t>{1, 5, 9, 13, 17}));
    EXPECT_EQ(ps.equippedArmor, (PerHero<std::uint8_t>{2, 6, 10, 14, 18}));
    EXPECT_EQ(ps.equippedHelmet, (PerHero<std::uint8_t>{3, 7, 11, 15, 19}));
    EXPECT_EQ(ps.equippedShield, (PerHero<std::uint8_t>{4, 8, 12, 16, 20}));
    // Read across the four artefact tables, element 0 gives the first hero 1, 4, 11 and 13.
    // Together the tables use each number from 1 to 20 exactly once, so no two heroes start with
    // the same artefact; keep that when changing a number.
    EXPECT_EQ(ps.equippedArtefact1, (PerHero<std::uint8_t>{1, 6, 10, 5, 17}));
    EXPECT_EQ(ps.equippedArtefact2, (PerHero<std::uint8_t>{4, 2, 15, 3, 18}));
    EXPECT_EQ(ps.equippedArtefact3, (PerHero<std::uint8_t>{11, 14, 9, 8, 19}));
    EXPECT_EQ(ps.equippedArtefact4, (PerHero<std::uint8_t>{13, 16, 7, 12, 20}));
    EXPECT_TRUE(ps.sounds);
    EXPECT_TRUE(ps.music);
    EXPECT_FALSE(ps.reviewed);
    EXPECT_FALSE(ps.watchedAdInShop);
    EXPECT_FALSE(ps.watchedAdGemsInShop);
    EXPECT_TRUE(ps.artefacts.empty());
    EXPECT_TRUE(ps.equipmentLevels.empty());
    EXPECT_TRUE(ps.monstersRevealed.empty());
    // The smallest date is also what Helpers::StringToDate gives for a text it cannot read, so the
    // two cases look alike to code that reads these fields.
    EXPECT_EQ(ps.lastTreasureGeneration, DateTime::MinValue());
    EXPECT_EQ(ps.nextShopRefresh, DateTime::MinValue());
    // The loop holds copies of the counters, so a failure prints the wrong value but not the name
    // of its counter. totalGoldSpent was set to 5 above and must be back at 0.
    for (int v :
         {ps.totalMonstersKilled, ps.totalHPHealed, ps.totalGoldCollected, ps.totalGoldSpent,
          ps.totalRecourcesCollected, ps.totalRecourcesSpent, ps.totalDamageDealt, ps.totalRevived,
          ps.totalUpgradesPerformed, ps.shopSlotInSale, ps.questMonstersKilled, ps.questHPHealed,
          ps.questGoldCollected, ps.questGoldSpent, ps.questResourcesCollected,
          ps.questResourcesSpent, ps.questDamageDealt, ps.questUpgradedTimes,
          ps.questRevivedTimes}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_TRUE(ps.shopMaterialsTypes.empty());
    EXPECT_TRUE(ps.shopMaterialsQuantities.empty());
}

TEST(GlobalsTest, ConstantsAndHeroTables) {
    EXPECT_EQ(Globals::NumberOfCharacters, 5);
    EXPECT_EQ(Globals::hoursForFullTreasures, 4);
    EXPECT_EQ(Globals::hoursForShopRefresh, 1);
    // The f suffix matters: 0.35 has no exact binary form, and the float and double nearest to it
    // differ.
    EXPECT_EQ(Globals::crateIsNotEmptyProbab, 0.35f);
    EXPECT_EQ(Globals::maxArtefactLevel, 50);
    EXPECT_EQ(Globals::localQuestDurationMinutes, 360);
    EXPECT_EQ(Globals::maxEquipClass, 5);
    EXPECT_EQ(Globals::maxEquipStars, 10);
    EXPECT_EQ(Globals::UseTileSetEachDung, 2);
    EXPECT_EQ(Globals::InitialHP, (PerHero<int>{45, 40, 35, 30, 30}));
    EXPECT_EQ(Globals::initialStrength, (PerHero<int>{3, 3, 3, 3, 3}));
    EXPECT_EQ(Globals::initialInitiative, (PerHero<int>{1, 1, 1, 1, 1}));
    // Indexed by hero number minus one and counted in finished dungeons: hero 3 reads element 2
    // and needs 4. The hero roster tests build on these numbers.
    EXPECT_EQ(Globals::charactersUnlockAfterDungeon, (PerHero<int>{0, 2, 4, 6, 10}));
    EXPECT_EQ(Globals::artefactUnlockedLevels, (std::array<int, 4>{5, 15, 30, 50}));
}

// An infinite run still reports 10, although its floor number can go past that, so this value does
// not mark the end of such a run.
TEST(GlobalsTest, TenFloorsAlsoInTheInfiniteDungeon) {
    Globals::Reset();
    EXPECT_EQ(Globals::floorsInDungeon(), 10);
    Globals::infiniteDungeon = true;
    EXPECT_EQ(Globals::floorsInDungeon(), 10);
    // These tests have no fixture that cleans up, so the infinite flag is cleared here before
    // another test can see it.
    Globals::Reset();
}

struct SeasonCase {
    int month, day, season;
};
class SeasonTest : public ::testing::TestWithParam<SeasonCase> {};

TEST_P(SeasonTest, ByMonthAndDay) {
    EXPECT_EQ(Globals::SeasonOf(GetParam().month, GetParam().day), GetParam().season)
        << GetParam().month << "/" << GetParam().day;
}

// The pairs sit on both sides of each change: season 1 starts on March 5, 2 on June 5, 3 on
// September 5 and 4 on December 1. Season 4 runs across the new year until March 4, so a plain
// comparison of start and end dates does not work for it. February 29 checks the leap day.
INSTANTIATE_TEST_SUITE_P(Cases, SeasonTest,
                         ::testing::Values(SeasonCase{3, 4, 4}, SeasonCase{3, 5, 1},
                                           SeasonCase{6, 4, 1}, SeasonCase{6, 5, 2},
                                           SeasonCase{9, 4, 2}, SeasonCase{9, 5, 3},
                                           SeasonCase{11, 30, 3}, SeasonCase{12, 1, 4},
                                           SeasonCase{1, 1, 4}, SeasonCase{12, 31, 4},
                                           SeasonCase{2, 29, 4}));

}  // namespace
}  // namespace ashgrove

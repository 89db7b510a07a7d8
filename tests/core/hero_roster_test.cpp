// The hero roster rule: who can be played, who can be unlocked and for what, moving the choice.
#include "core/hero_roster.h"

#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace ashgrove {
namespace {

using HeroRosterTest = testing::RulesTest;

// The fresh state has no unlock flag set, so hero 1 must be playable without one. Numbers 0 and 6
// lie outside the five heroes and must be refused, not used as an index. The flag at element 3
// belongs to hero 4.
TEST_F(HeroRosterTest, HeroOneIsAlwaysPlayable) {
    EXPECT_TRUE(HeroRoster::CanPlay(1));
    EXPECT_EQ(HeroRoster::UnlockState(1).lock, HeroLock::playable);
    for (int hero : {0, 2, 5, 6}) EXPECT_FALSE(HeroRoster::CanPlay(hero)) << hero;
    Globals::playerStats.unlockedCharacter[3] = 1;
    EXPECT_TRUE(HeroRoster::CanPlay(4));
}

struct UnlockCase {
    int hero, finished;
    HeroLock lock;
};
// RulesTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HeroUnlockTest : public testing::RulesTest,
                       public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(HeroUnlockTest, NeedsEnoughFinishedDungeons) {
    Globals::playerStats.finishedDungeon = GetParam().finished;
    EXPECT_EQ(HeroRoster::UnlockState(GetParam().hero).lock, GetParam().lock);
}

// Heroes 2, 3 and 5 are tried one dungeon short of their limit and exactly on it. Hero 7 does not
// exist and stays notYet however many dungeons are finished.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeroUnlockTest,
    ::testing::Values(UnlockCase{2, 1, HeroLock::notYet}, UnlockCase{2, 2, HeroLock::canUnlock},
                      UnlockCase{3, 3, HeroLock::notYet}, UnlockCase{3, 4, HeroLock::canUnlock},
                      UnlockCase{5, 9, HeroLock::notYet}, UnlockCase{5, 10, HeroLock::canUnlock},
                      UnlockCase{7, 50, HeroLock::notYet}));

TEST_F(HeroRosterTest, ThePriceComesFromTheHeroRecord) {
    // Fixture: hero 2 costs 2000 gold, hero 3 costs 100 gems.
    const HeroUnlockState two = HeroRoster::UnlockState(2);
    EXPECT_EQ(two.unlockCurrency, 0);
    EXPECT_EQ(two.unlockAmount, 2000);
    EXPECT_EQ(two.requiredFinishedDungeon, 2);
    const HeroUnlockState three = HeroRoster::UnlockState(3);
    EXPECT_EQ(three.unlockCurrency, 3);
    EXPECT_EQ(three.unlockAmount, 100);
}

TEST_F(HeroRosterTest, TheNotYetTextNamesTheRequiredDungeon) {
    EXPECT_EQ(HeroRoster::NotYetText(3, "Available after you beat dungeon"),
              "Available after you beat dungeon 4");
    EXPECT_EQ(HeroRoster::NotYetText(5, "After"), "After 10");
}

// A refused step leaves the choice as it was. The step of 2 is refused although hero 3 exists.
// Heroes 2 to 5 can be chosen while still locked, since nothing is unlocked here.
TEST_F(HeroRosterTest, TheChosenHeroStaysWithinOneToFive) {
    EXPECT_FALSE(HeroRoster::ChangeSelected(-1));
    EXPECT_EQ(Globals::playerStats.selectedChar, 1);
    EXPECT_FALSE(HeroRoster::ChangeSelected(2));
    for (int expected = 2; expected <= 5; ++expected) {
        EXPECT_TRUE(HeroRoster::ChangeSelected(1));
        EXPECT_EQ(Globals::playerStats.selectedChar, expected);
    }
    EXPECT_FALSE(HeroRoster::ChangeSelected(1));
    EXPECT_EQ(Globals::playerStats.selectedChar, 5);
    EXPECT_TRUE(HeroRoster::ChangeSelected(-1));
    EXPECT_EQ(Globals::playerStats.selectedChar, 4);
}

}  // namespace
}  // namespace ashgrove

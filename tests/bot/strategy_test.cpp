// The bot's choice of the next tile: what it taps first when several tiles take taps, and what
// it leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bot/bot_strategy.h"

namespace ashgrove {
namespace {

using C = Location::Contains;
using S = Location::State;

TileView Covered(int row, int column) {
    TileView t;
    t.row = row;
    t.column = column;
    t.state = S::enabled;
    t.taps = true;
    return t;
}

TileView Shown(int row, int column, C contains) {
    TileView t = Covered(row, column);
    t.state = S::shown;
    t.contains = contains;
    return t;
}

TileView Treasure(int row, int column, TreasureType type) {
    TileView t = Shown(row, column, C::treasure);
    t.hasTreasure = true;
    t.treasure = type;
    return t;
}

TileView Monster(int row, int column, int hp, int strength) {
    TileView t = Shown(row, column, C::monster);
    t.monster = true;
    t.monsterHP = hp;
    t.monsterStrength = strength;
    return t;
}

struct ChoiceCase {
    std::string name;
    FloorView floor;
    HeroView hero;
    int row;  // -1: nothing to tap
    int column;
};

TEST(BotStrategy, PicksTheTileThatMovesTheRunOn) {
    const HeroView healthy{40, 40, 5};
    const HeroView hurt{10, 40, 5};
    FloorView open{{Covered(0, 0), Shown(3, 3, C::key), Shown(4, 1, C::stairsOrChest)}, true, true};
    FloorView locked = open;
    locked.keyPicked = false;
    locked.stairsOrChestUnlocked = false;
    const std::vector<ChoiceCase> cases = {
        {"open stairs with the key held", open, healthy, 4, 1},
        {"the key before the closed stairs", locked, healthy, 3, 3},
        {"treasure before a covered tile",
         {{Covered(0, 0), Treasure(2, 2, TreasureType::gold)}, false, false},
         healthy,
         2,
         2},
        {"a full hero leaves the potion for later",
         {{Treasure(1, 1, TreasureType::health), Covered(0, 0)}, false, false},
         healthy,
         0,
         0},
        {"a hurt hero drinks first",
         {{Covered(0, 0), Treasure(1, 1, TreasureType::health)}, false, false},
         hurt,
         1,
         1},
        {"a beatable monster before a covered tile",
         {{Covered(0, 0), Monster(2, 2, 10, 3)}, false, false},
         healthy,
         2,
         2},
        {"the cheaper of two beatable monsters",
         {{Monster(1, 1, 10, 3), Monster(2, 2, 5, 3)}, false, false},
         healthy,
         2,
         2},
        {"a covered tile before a monster that would kill",
         {{Monster(2, 2, 50, 20), Covered(0, 0)}, false, false},
         healthy,
         0,
         0},
        {"the leftover potion before a deadly monster",
         {{Monster(2, 2, 50, 20), Treasure(1, 1, TreasureType::health)}, false, false},
         healthy,
         1,
         1},
        {"a deadly monster when it is the only way on",
         {{Monster(2, 2, 50, 20), Monster(3, 3, 80, 20)}, false, false},
         healthy,
         2,
         2},
        {"encounters and spells are left alone",
         {{Shown(1, 1, C::specialEncounter), Shown(1, 2, C::spell)}, false, false},
         healthy,
         -1,
         -1},
        {"tiles that take no taps are not tapped",
         {{[] {
              TileView t = Covered(0, 0);
              t.taps = false;
              return t;
          }()},
          false,
          false},
         healthy,
         -1,
         -1},
    };
    for (const ChoiceCase& c : cases) {
        const std::optional<TileView> pick = ChooseTile(c.floor, c.hero);
        if (c.row < 0) {
            EXPECT_FALSE(pick.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(pick.has_value()) << c.name;
        EXPECT_EQ(pick->row, c.row) << c.name;
        EXPECT_EQ(pick->column, c.column) << c.name;
    }
}

TEST(BotStrategy, BeatableMeansStandingAfterTheWorstCase) {
    // 10 HP at 5 a blow: two exchanges; the monster's 3 a blow costs 6 at worst.
    EXPECT_TRUE(CanBeat({7, 40, 5}, Monster(0, 0, 10, 3)));
    EXPECT_FALSE(CanBeat({6, 40, 5}, Monster(0, 0, 10, 3)));
    // 11 HP needs a third blow.
    EXPECT_FALSE(CanBeat({9, 40, 5}, Monster(0, 0, 11, 3)));
    // A hero without strength still lands blows of one.
    EXPECT_TRUE(CanBeat({5, 40, 0}, Monster(0, 0, 2, 2)));
}

// A tile is remembered in the state it was tapped in, a monster never, and a new floor forgets.
TEST(BotStrategy, TappedTilesAreRememberedByPlaceAndState) {
    TappedTiles tapped;
    const TileView covered = Covered(2, 3);
    const TileView monster = Monster(1, 1, 10, 3);
    tapped.Note(covered);
    tapped.Note(monster);
    EXPECT_TRUE(tapped.Has(covered));
    EXPECT_FALSE(tapped.Has(Shown(2, 3, C::nothing)));  // the same tile once uncovered
    EXPECT_FALSE(tapped.Has(Covered(3, 2)));
    EXPECT_FALSE(tapped.Has(monster));
    // Places off the grid share their edge's mark rather than reach outside the table.
    tapped.Note(Covered(-4, 40));
    EXPECT_TRUE(tapped.Has(Covered(0, 15)));
    tapped.Clear();
    EXPECT_FALSE(tapped.Has(covered));
}

}  // namespace
}  // namespace ashgrove

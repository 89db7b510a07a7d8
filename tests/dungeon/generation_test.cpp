// The floor roll: where the entry and the stairs go, the monsters and the one key holder, the
// single encounter and imp, the teleport rules per floor, the final chest, and tile sets.
#include <cstdlib>

#include "dungeon/area_picks.h"
#include "dungeon_fixture.h"

namespace ashgrove::testing {
namespace {

using C = Location::Contains;

// Rolls floors from fixed seeds and checks what lands on the grid, then checks the weighted picks
// behind it. The FloorCase rows feed one parameterised test that rolls a configuration under 300
// seeds; other tests bend the area's weights until one rule decides the outcome, or call AreaPicks
// directly. Rolls read the shared random streams, so SeedAll has to come before Roll for a layout
// to be repeatable. The encounter and monster picks also depend on Globals, which is set before
// they are called.
struct FloorCase {
    const char* name;
    int dungeon;
    int floor;
    bool infinite;
    bool adReady;
};

class FloorInvariants : public DungeonTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FloorInvariants, HoldOverManySeeds) {
    const FloorCase& fc = GetParam();
    adReady = fc.adReady;
    // Encounters often, so that the encounter and teleport rules are exercised.
    area.weightSpecEncounter = 200;
    int imps = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        // Seeding inside the loop makes a floor depend on its own seed and not on the draws before
        // it, so the traced seed is enough to repeat a failure.
        Random::SeedAll(seed);
        Roll(fc.dungeon, fc.floor, fc.infinite);
        SCOPED_TRACE(seed);
        const Location* entry = manager->EntryLocation();
        const Location* stairs = manager->stairsOrChestLocation;
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(stairs, nullptr);
        // The entry keeps one tile away from the border: with 6 rows it may stand in rows 1 to 4.
        // KeyTest relies on this when it uses the tiles above and below the entry.
        EXPECT_GE(entry->row, 1);
        EXPECT_LE(entry->row, manager->totalRows - 2);
        EXPECT_GE(entry->column, 1);
        EXPECT_LE(entry->column, manager->tileColumns - 2);
        EXPECT_EQ(entry->contains, C::first);
        EXPECT_EQ(entry->state, Location::State::shown);
        // Both distances must be 2 or more, not just their sum: from an entry in row 3 the stairs
        // may be in row 1 or 5, but not in 2, 3 or 4.
        EXPECT_GE(std::abs(stairs->row - entry->row), 2);
        EXPECT_GE(std::abs(stairs->column - entry->column), 2);
        EXPECT_NE(stairs->row, 0);
        EXPECT_EQ(stairs->contains, C::stairsOrChest);

        int monstersOnFloor = 0, keyHolders = 0;
        ForEachTile([&](Location& t) {
            if (t.contains == C::monster) {
                ++monstersOnFloor;
                EXPECT_NE(t.monsterLocation.monster, nullptr);
                keyHolders += t.monsterLocation.holdsKey ? 1 : 0;
            } else {
                // The same grid is rolled again for the next seed, so a key flag left over from an
                // earlier floor would show up here.
                EXPECT_FALSE(t.monsterLocation.holdsKey);
            }
            if (t.contains == C::specialEncounter) {
                // Inside a lambda ASSERT returns from this one call, so the walk goes on with the
                // next tile; it still guards the read of type below.
                ASSERT_NE(t.specialEncounter, nullptr);
                const auto type = t.specialEncounter->type;
                if (type == SpecialEncounterType::teleportToBottom) {
                    EXPECT_FALSE(fc.infinite);
                    EXPECT_LT(fc.floor, Globals::floorsInDungeon());
                }
                // With ten floors the limit is 8: floor 7 may hold this teleport and floor 8 may
                // not. Infinite dungeons have no last floor to overshoot.
                if (type == SpecialEncounterType::teleport2floors && !fc.infinite) {
                    EXPECT_LT(fc.floor, Globals::floorsInDungeon() - 2);
                }
            }
            if (t.contains == C::treasure) {
                EXPECT_NE(t.treasure, nullptr);
            }
            if (t.contains == C::spell) {
                EXPECT_NE(t.spell, nullptr);
            }
        });
        EXPECT_GE(monstersOnFloor, 1);
        EXPECT_EQ(monstersOnFloor, manager->monstersInDungeon);
        EXPECT_EQ(keyHolders, 1);
        EXPECT_LE(Count(C::specialEncounter), 1);
        EXPECT_LE(Count(C::watchAd), 1);
        imps += Count(C::watchAd);

        const bool chestFloor = fc.floor == Globals::floorsInDungeon() && !fc.infinite;
        if (chestFloor) {
            ASSERT_NE(stairs->treasure, nullptr);
            EXPECT_EQ(stairs->treasure->treasureType, TreasureType::chest);
        } else {
            EXPECT_EQ(stairs->treasure, nullptr);
            const TileSet* set = manager->TileSetOf(fc.dungeon);
            EXPECT_EQ(stairs->locationSprite,
                      set != nullptr ? set->StairsDownLocked : area.stairsDownLocked);
        }
    }
    if (!fc.adReady) {
        EXPECT_EQ(imps, 0);
    }
}

// The floors sit on the edges of the rules: 7 and 8 on either side of the two-floor teleport
// limit, 10 with and without the infinite flag. GoogleTest uses the lambda's result in the test
// name, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(Floors, FloorInvariants,
                         ::testing::Values(FloorCase{"first", 1, 1, false, false},
                                           FloorCase{"imps", 1, 2, false, true},
                                           FloorCase{"teleportsAllowed", 6, 7, false, true},
                                           FloorCase{"noTwoFloorTeleport", 6, 8, false, false},
                                           FloorCase{"finalChest", 3, 10, false, true},
                                           FloorCase{"infiniteTen", 6, 10, true, true},
                                           FloorCase{"infiniteDeep", 6, 23, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DungeonTest, AReadyAdGivesImpsOnSomeFloors) {
    adReady = true;
    int imps = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        Random::SeedAll(seed);
        Roll(1, 1);
        imps += Count(C::watchAd);
    }
    EXPECT_GT(imps, 0);
}

// Builds its own engine and layout to watch the time right after construction, once idle and once
// with PlayDungeon called before time has moved. The grid must end up hidden in the first pass and
// active in the second, at the same height in both.
TEST(DungeonGrid, WaitsHiddenButARunStartedAtOnceStaysOnScreen) {
    for (const bool startAtOnce : {false, true}) {
        Globals::Reset();
        Content::instance = &FixtureContent();
        Area area = FixtureContent().areas.front();
        MenuArea menu{1, &area, "a"};
        Globals::actualMenuArea = &menu;
        Engine engine;
        HeadlessBackend backend(engine);
        Node& scene = engine.Root().AddChild("Game");
        auto& monsters = scene.AddBehaviour<MonstersManager>(engine);
        monsters.monsterTemplates = FixtureContent().monsterTemplates;
        monsters.Init();
        AreaManager& manager = *BuildDungeonLayout(engine, scene).areaManager;
        Globals::actualDungeon = 1;
        Globals::actualDungeonFloor = 1;
        if (startAtOnce) manager.PlayDungeon();
        backend.Advance(1.1);
        EXPECT_EQ(manager.dungeonRoot->ActiveSelf(), startAtOnce);
        EXPECT_FLOAT_EQ(manager.dungeonRoot->localPosition.y, -160.0f);
        engine.Root().DestroyChildren();
        Content::instance = nullptr;
    }
    Globals::Reset();
}

TEST_F(DungeonTest, ForcedMonsterNeverTakesEntryOrStairs) {
    // Only treasure can be rolled, so the forced monster has no empty tile and, after its
    // first 100 tries, takes any tile but the entry and the stairs.
    area.weightNothing = 0;
    area.weightMonster = 0;
    area.weightSpecEncounter = 0;
    area.weightSpell = 0;
    area.weightTreasure = 50;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Random::SeedAll(seed);
        Roll(2, 3);
        SCOPED_TRACE(seed);
        // The monster weight is 0, so this single monster has to be the forced one, and it must
        // have replaced a treasure.
        EXPECT_EQ(manager->monstersInDungeon, 1);
        EXPECT_EQ(Count(C::monster), 1);
        EXPECT_EQ(manager->EntryLocation()->contains, C::first);
        EXPECT_EQ(manager->stairsOrChestLocation->contains, C::stairsOrChest);
    }
}

// Predicts the forced monster's tile by making the roll's draws in the same order on a copy of the
// stream. A draw added, dropped or swapped in the roll shifts the values after it, so this also
// pins how a seed turns into a floor.
TEST_F(DungeonTest, ForcedMonsterDrawsItsColumnBeforeItsRow) {
    // Nothing but empty tiles is rolled: the forced monster's first try lands on an empty tile
    // unless it hits the entry or the stairs. The draws are replayed on a copy of the stream.
    area.weightMonster = 0;
    area.weightTreasure = 0;
    area.weightSpecEncounter = 0;
    area.weightSpell = 0;
    const int rows = manager->totalRows;
    const int columns = manager->tileColumns;
    const int total = area.weightNothing;
    int checked = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        Random::SeedAll(seed);
        // Taken by value, so the draws below leave the real stream where SeedAll put it and Roll
        // starts from the same state.
        RandomStream replay = Random::Rules();
        // The upper bound is exclusive: with 6 rows this gives 1 to 4. The order is entry row,
        // entry column, stairs row, stairs column.
        const int a = replay.Range(1, rows - 1);
        const int b = replay.Range(1, columns - 1);
        // Starting at the entry's own row gives distance 0, so the loop draws at least once and
        // repeats until the rows are 2 or more apart.
        int c = a;
        while (std::abs(c - a) < 2) c = replay.Range(1, rows);
        int d = b;
        while (std::abs(d - b) < 2) d = replay.Range(0, columns);
        // Entry and stairs are already placed, so two tiles fewer than the grid are rolled, and
        // each costs two draws: one weighted and one Value.
        for (int tile = 0; tile < rows * columns - 2; ++tile) {
            replay.Range(0, total);
            replay.Value();
        }
        const int column = replay.Range(0, columns);
        const int row = replay.Range(0, rows);
        Roll(2, 3);
        // A first try on the entry or the stairs makes the roll try again, which the copy does not
        // follow, so such a seed is skipped.
        if ((row == a && column == b) || (row == c && column == d)) continue;
        SCOPED_TRACE(seed);
        EXPECT_EQ(At(row, column).contains, C::monster);
        ++checked;
    }
    // Keeps the skip above from emptying the test: more than half of the 100 seeds must have been
    // compared.
    EXPECT_GT(checked, 50);
}

// Encounters take 1000 of 1002 parts, so nearly all tiles roll one, yet a single tile keeps it.
// weightNothing is 0, so the empty tiles counted at the end come from encounter rolls that were
// turned down.
TEST_F(DungeonTest, OnlyTheFirstEncounterRollBecomesAnEncounter) {
    area.weightNothing = 0;
    area.weightMonster = 1;
    area.weightTreasure = 1;
    area.weightSpell = 0;
    area.weightSpecEncounter = 1000;
    Random::SeedAll(4);
    Roll(2, 1);
    EXPECT_EQ(Count(C::specialEncounter), 1);
    EXPECT_GT(Count(C::nothing), 20);
}

// The table runs in pairs: 1 and 2 use the area's pictures, 3 and 4 set 0, 5 and 6 the area's
// again, 7 and 8 set 1. Dungeon 15 shows that after set 2 the sets start over at 0.
TEST_F(DungeonTest, TileSetsFollowTheDungeonNumber) {
    const struct {
        int dungeon;
        int set;  // -1: the area's own pictures
    } cases[] = {{1, -1}, {2, -1}, {3, 0},   {4, 0},  {5, -1}, {6, -1}, {7, 1},
                 {8, 1},  {9, -1}, {10, -1}, {11, 2}, {12, 2}, {15, 0}};
    const std::vector<TileSet> sets(3);
    manager->TileSets = &sets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dungeon);
        const TileSet* set = manager->TileSetOf(c.dungeon);
        if (c.set < 0) {
            EXPECT_EQ(set, nullptr);
        } else {
            EXPECT_EQ(set, &sets[static_cast<std::size_t>(c.set)]);
        }
    }
    std::vector<TileSet> none;
    manager->TileSets = &none;
    EXPECT_EQ(manager->TileSetOf(3), nullptr);
    // The index is worked out without regard to the list: the list is empty and dungeon 9 uses no
    // set, yet the answer is 2.
    EXPECT_EQ(manager->GetSpecialTileSetIndex(9), 2);
}

TEST_F(DungeonTest, TileSetDungeonUsesItsPictures) {
    Random::SeedAll(9);
    Roll(3, 1);
    const TileSet& set = FixtureContent().tileSets[0];
    EXPECT_EQ(manager->EntryLocation()->locationSprite, set.StairsUp);
    auto inList = [](const std::string& s, const std::vector<Area::LocationConfig>& list) {
        for (const auto& e : list) {
            if (e.locationSprite == s) return true;
        }
        return false;
    };
    ForEachTile([&](Location& t) {
        if (t.contains == C::first || t.contains == C::stairsOrChest) return;
        EXPECT_TRUE(inList(t.locationSprite, set.TilesFloor)) << t.locationSprite;
    });
}

TEST_F(DungeonTest, WeightedPickWithoutWeightGivesNone) {
    EXPECT_FALSE(AreaPicks::PickIndex({}).has_value());
    EXPECT_FALSE(AreaPicks::PickIndex({0, 0}).has_value());
    EXPECT_EQ(AreaPicks::FindTreasureByWeight({}), nullptr);
    const auto draws = Random::Rules().Draws();
    EXPECT_FALSE(AreaPicks::PickIndex({0, -5}).has_value());
    EXPECT_EQ(Random::Rules().Draws(), draws);  // no draw without a valid pick
    // Weight 0 entries are never taken.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(AreaPicks::PickIndex({0, 3, 0}), 1);
}

// A picture draw taken from the rules stream would shift the draws after it, and with them the
// contents that a seed gives.
TEST_F(DungeonTest, PicturesDrawOnlyFromTheCosmeticStream) {
    const auto rules = Random::Rules().Draws();
    const auto cosmetic = Random::Cosmetic().Draws();
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(AreaPicks::GetSprite(-1, area, &area.basicSpritesDungeon).empty());
        EXPECT_FALSE(AreaPicks::GetSprite(-1, area, nullptr).empty());
    }
    EXPECT_EQ(Random::Rules().Draws(), rules);
    EXPECT_GT(Random::Cosmetic().Draws(), cosmetic);
    // The same seed gives the same floor whatever the pictures are.
    Random::SeedAll(77);
    Roll(1, 1);
    std::vector<int> first;
    ForEachTile([&](Location& t) { first.push_back(static_cast<int>(t.contains)); });
    area.basicSpritesDungeon.push_back({"extra_floor", 500});
    Random::SeedAll(77);
    Roll(1, 1);
    std::vector<int> second;
    ForEachTile([&](Location& t) { second.push_back(static_cast<int>(t.contains)); });
    EXPECT_EQ(first, second);
}

// The expected share 0.2 is 10 / (10 + 40). Using the listed numbers 100 and 101 as weights would
// give about 0.5, far outside the margin of 0.03.
TEST_F(DungeonTest, ShopPickWeighsTenOrForty) {
    const Treasure* a = &FixtureContent().treasures[0];
    const Treasure* b = &FixtureContent().treasures[1];
    const std::vector<Area::TreasuresInArea> list = {{a, 100}, {b, 101}};
    int first = 0;
    const int n = 5000;
    for (int i = 0; i < n; ++i) first += AreaPicks::FindTreasureByWeightForShop(list) == a;
    EXPECT_NEAR(static_cast<double>(first) / n, 0.2, 0.03);
}

TEST_F(DungeonTest, EncounterPickAppliesFloorAndQuestRules) {
    const std::vector<Area::SpecialEncountersInArea> quests = {
        {SpecialEncounterType::quest, 10, 1}};
    Globals::actualDungeon = 1;
    Globals::actualDungeonFloor = 1;
    EXPECT_EQ(AreaPicks::FindSpecialEncounterByWeight(quests, false), SpecialEncounterType::none);
    EXPECT_EQ(AreaPicks::FindSpecialEncounterByWeight(quests, true), SpecialEncounterType::quest);
    const std::vector<Area::SpecialEncountersInArea> bottom = {
        {SpecialEncounterType::teleportToBottom, 10, 1}};
    const struct {
        int floor;
        bool infinite;
        bool picked;
    } cases[] = {{9, false, true}, {10, false, false}, {3, true, false}};
    for (const auto& c : cases) {
        Globals::actualDungeonFloor = c.floor;
        Globals::infiniteDungeon = c.infinite;
        EXPECT_EQ(AreaPicks::FindSpecialEncounterByWeight(bottom, false) ==
                      SpecialEncounterType::teleportToBottom,
                  c.picked)
            << c.floor;
    }
    Globals::infiniteDungeon = false;
    // The loop leaves floor 3 behind and the infinite flag is off again, so the floor rule would
    // let the teleport through; dungeon 0 is what yields none.
    Globals::actualDungeon = 0;
    EXPECT_EQ(AreaPicks::FindSpecialEncounterByWeight(bottom, false), SpecialEncounterType::none);
}

// Both templates start above dungeon 3, so neither is eligible and the first is returned; an empty
// list gives null. The lookup by index matches monsterIndex, not the position, and has no
// fallback, so 9 gives null.
TEST_F(DungeonTest, MonsterPickFallsBackToTheFirstTemplate) {
    std::vector<Monster> base(2);
    base[0].monsterIndex = 7;
    base[0].minDungeon = 50;
    base[1].monsterIndex = 8;
    base[1].minDungeon = 60;
    Globals::actualDungeon = 3;
    EXPECT_EQ(AreaPicks::FindMonsterTemplate(base, nullptr, true), &base[0]);
    EXPECT_EQ(AreaPicks::FindMonsterTemplate({}, nullptr, true), nullptr);
    EXPECT_EQ(AreaPicks::FindMonsterByIndex(base, nullptr, 8), &base[1]);
    EXPECT_EQ(AreaPicks::FindMonsterByIndex(base, nullptr, 9), nullptr);
}

TEST_F(DungeonTest, MonsterByWeightIsAFreePoolInstanceOfAnEligibleKind) {
    Globals::actualDungeon = 1;
    Globals::ActualTileSet = nullptr;
    for (int i = 0; i < 50; ++i) {
        MonsterInstance* m = AreaPicks::FindMonsterByWeight(true, false, true);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->assigned);
        EXPECT_LE(m->minDungeon, 1);
    }
}

TEST_F(DungeonTest, GetMonstersWalksDiagonallyOverUncoveredMonsters) {
    Random::SeedAll(5);
    Roll(1, 1);
    std::vector<MonsterLocation*> shown;
    ForEachTile([&](Location& t) {
        if (t.contains == C::monster) {
            t.state = Location::State::shown;
            shown.push_back(&t.monsterLocation);
        }
    });
    MonsterLocation *m1 = nullptr, *m2 = nullptr, *m3 = nullptr;
    // front() is valid because a rolled floor has at least one monster. The results come back
    // through references, and one that finds no monster stays null.
    manager->GetMonsters(shown.front(), m1, m2, m3);
    for (MonsterLocation* m : {m1, m2, m3}) {
        if (m == nullptr) continue;
        EXPECT_NE(m, shown.front());
        EXPECT_EQ(m->location->state, Location::State::shown);
    }
    if (shown.size() >= 2) {
        EXPECT_NE(m1, nullptr);
    }
    if (m2 != nullptr) {
        EXPECT_NE(m1, m2);
    }
}

}  // namespace
}  // namespace ashgrove::testing

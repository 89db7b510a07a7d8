// The copy-free tile picks and the tile's tap handler: the same pictures from the same draws as
// the copying picks, and a handler that goes with its tile but never with another tile's.
#include <memory>
#include <string>
#include <vector>

#include "dungeon/area_picks.h"
#include "dungeon/location.h"
#include "dungeon_fixture.h"

namespace ashgrove::testing {
namespace {

// Records 60 copied picks from seed 5, 30 rounds over a given list and a null one, then reseeds
// and asks for the same picks by reference in the same order. Index -1 asks for a drawn picture,
// and even the null list must yield one.
TEST_F(DungeonTest, PicksByReferenceGiveTheSamePicturesFromTheSameDraws) {
    const std::vector<Area::LocationConfig>* lists[] = {&area.basicSpritesDungeon, nullptr};
    std::vector<std::string> copied;
    Random::SeedAll(5);
    for (int i = 0; i < 30; ++i) {
        for (const auto* list : lists) copied.push_back(AreaPicks::GetSprite(-1, area, list));
    }
    const auto drawsAfterCopies = Random::Cosmetic().Draws();

    Random::SeedAll(5);
    std::size_t k = 0;
    for (int i = 0; i < 30; ++i) {
        for (const auto* list : lists) {
            const std::string* picked = AreaPicks::PickSprite(-1, area, list);
            ASSERT_NE(picked, nullptr);
            EXPECT_EQ(*picked, copied[k++]);
        }
    }
    // Equal pictures alone would not show an extra draw at the end; equal counts mean the random
    // stream is left at the same place for whatever draws next.
    EXPECT_EQ(Random::Cosmetic().Draws(), drawsAfterCopies);
}

// Covers an empty list, a list whose only weight is 0, an index past the end and a negative index
// other than -1.
TEST_F(DungeonTest, PickByReferenceWithoutAPictureIsNullAndDrawsNothing) {
    const std::vector<Area::LocationConfig> none;
    const std::vector<Area::LocationConfig> weightless = {{"unused", 0}};
    const auto draws = Random::Cosmetic().Draws();
    EXPECT_EQ(AreaPicks::PickSprite(-1, area, &none), nullptr);
    EXPECT_EQ(AreaPicks::PickSprite(-1, area, &weightless), nullptr);
    EXPECT_EQ(AreaPicks::PickSprite(1000, area, nullptr), nullptr);
    EXPECT_EQ(AreaPicks::PickSprite(-7, area, nullptr), nullptr);
    // A pick that finds nothing must not consume a draw, or each later cosmetic pick from the same
    // seed would change.
    EXPECT_EQ(Random::Cosmetic().Draws(), draws);
    EXPECT_EQ(AreaPicks::GetSprite(-1, area, &none), "");
}

// The flag chooses between the set's two lists: true takes TilesHidden, false takes TilesFloor.
// With a null set the list passed in is used. No particular picture is expected, only the list it
// came from, so the seed does not matter.
TEST_F(DungeonTest, DungeonPickByReferenceTakesTheTileSetsListOverTheGivenOne) {
    TileSet set;
    set.TilesHidden = {{"hidden_a", 1}, {"hidden_b", 3}};
    set.TilesFloor = {{"floor_a", 2}};
    // Compares addresses, not text: the pick must point at the string inside the list itself. A
    // null pick matches no entry and so fails too.
    auto inList = [](const std::vector<Area::LocationConfig>& list, const std::string* picked) {
        for (const auto& entry : list) {
            if (&entry.locationSprite == picked) return true;
        }
        return false;
    };
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(inList(set.TilesHidden, AreaPicks::PickDungeonSprite(
                                                -1, area, &area.basicSpritesDungeon, true, &set)));
        EXPECT_TRUE(inList(set.TilesFloor, AreaPicks::PickDungeonSprite(
                                               -1, area, &area.basicSpritesDungeon, false, &set)));
        EXPECT_TRUE(inList(
            area.basicSpritesDungeon,
            AreaPicks::PickDungeonSprite(-1, area, &area.basicSpritesDungeon, true, nullptr)));
    }
}

// A floor weighs its picture lists once; its tiles' picks must stay those of the list picks.
TEST_F(DungeonTest, FloorPicturesPickAsTheListPicksFromTheSameDraws) {
    TileSet set;
    // The weights 0 and -4 sit between and after usable ones, so a different treatment of them in
    // the two ways of picking would shift the results.
    set.TilesHidden = {{"hidden_a", 1}, {"skipped", 0}, {"hidden_b", 3}, {"negative", -4}};
    set.TilesFloor = {{"floor_a", 2}, {"floor_b", 5}};
    TileSet empty;
    // The list must be complete before the first pick: `expected` holds pointers into it, and a
    // later push_back could move the strings.
    area.basicSpritesDungeon.push_back({"weightless", 0});
    area.basicSpritesDungeon.push_back({"heavy", 7});
    const TileSet* const tileSets[] = {nullptr, &set, &empty};
    for (const TileSet* tileSet : tileSets) {
        std::vector<const std::string*> expected;
        Random::SeedAll(9);
        // Each round draws the floor picture first and the covered one second. The loop below must
        // keep that order, since both come from one stream: expected[6] is the floor of the fourth
        // tile and expected[7] its cover.
        for (int i = 0; i < 40; ++i) {
            expected.push_back(
                AreaPicks::PickDungeonSprite(-1, area, &area.basicSpritesDungeon, false, tileSet));
            expected.push_back(AreaPicks::PickDungeonSprite(-1, area, nullptr, true, tileSet));
        }
        const auto draws = Random::Cosmetic().Draws();

        Random::SeedAll(9);
        // Built after the reseed, so a draw made while weighing the lists would shift the picks
        // and show in the final count.
        const FloorPictures pictures(area, tileSet);
        for (std::size_t k = 0; k < expected.size(); k += 2) {
            EXPECT_EQ(pictures.Floor(), expected[k]) << k;
            EXPECT_EQ(pictures.Covered(), expected[k + 1]) << k;
        }
        EXPECT_EQ(Random::Cosmetic().Draws(), draws);
    }
}

// A floor weighs its monster templates once; its monsters must be those of the template pick.
TEST_F(DungeonTest, MonsterPicksPickAsTheTemplatePickFromTheSameDraws) {
    auto kind = [](int index, int minDungeon, int weight) {
        Monster m;
        m.monsterIndex = index;
        m.minDungeon = minDungeon;
        m.weight = weight;
        return m;
    };
    // Mixes minimum dungeons 1, 2, 3 and 9 with weights that are zero or negative, so both ways
    // must agree on which templates take part.
    const std::vector<Monster> base = {kind(1, 1, 50), kind(2, 3, 80), kind(3, 1, 0),
                                       kind(4, 9, 100), kind(5, 2, -7), kind(6, 1, 20)};
    const std::vector<Monster> weightless = {kind(7, 1, 0)};
    TileSet set;
    set.MonsterTemplates = {kind(10, 1, 40), kind(11, 5, 60)};
    struct Case {
        const std::vector<Monster>* base;
        const TileSet* tileSet;
        int dungeon;
    };
    // Dungeon 3 equals the minimum of kind 2, and dungeon 5 that of kind 11, which tries the
    // boundary itself. The last two cases have no positive weight in the base list, once without a
    // tile set and once with one.
    const Case cases[] = {{&base, nullptr, 3}, {&base, &set, 5}, {&base, &set, 1},
                          {&weightless, nullptr, 1}, {&weightless, &set, 1}};
    for (const Case& c : cases) {
        // Neither way of picking takes the dungeon as an argument, so it is set here before both.
        Globals::actualDungeon = c.dungeon;
        std::vector<const Monster*> expected;
        Random::SeedAll(21);
        for (int i = 0; i < 40; ++i) {
            expected.push_back(AreaPicks::FindMonsterTemplate(*c.base, c.tileSet, true));
        }
        // Monsters are counted on the Rules stream, not on the Cosmetic one that the pictures use.
        const auto draws = Random::Rules().Draws();

        Random::SeedAll(21);
        const MonsterPicks picks(*c.base, c.tileSet);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            // Pointers are compared, so the pick must be the very template in the base list or the
            // set, not an equal copy.
            EXPECT_EQ(picks.Pick(), expected[k]) << "dungeon " << c.dungeon << " pick " << k;
        }
        EXPECT_EQ(Random::Rules().Draws(), draws) << "dungeon " << c.dungeon;
    }
}

// The node outlives its tiles, so a handler left on its button would call into a destroyed tile.
// The test destroys a lone tile first, then the older of two tiles that share one node.
TEST_F(DungeonTest, TapHandlerGoesWithItsTileButNotWithAnotherTilesHandler) {
    Node& node = engine.Root().AddChild("SpareTile");
    node.AddChild("Foreground");
    node.AddChild("Lock");
    {
        Location alone(engine, node);
        ASSERT_NE(node.button(), nullptr);
        EXPECT_TRUE(static_cast<bool>(node.button()->onClick));
    }
    // A tap on the node after its tile is gone reaches nothing.
    EXPECT_FALSE(static_cast<bool>(node.button()->onClick));

    auto first = std::make_unique<Location>(engine, node);
    // The second tile puts its own handler on the same button in place of the first's, so the
    // first one's destructor has to recognise that the handler is no longer its own.
    auto second = std::make_unique<Location>(engine, node);
    first.reset();  // the handler on the button is the second tile's: it stays
    ASSERT_TRUE(static_cast<bool>(node.button()->onClick));
    second->eventTrigger = false;
    node.button()->onClick();  // handler off: nothing happens, nothing breaks
    second.reset();
    EXPECT_FALSE(static_cast<bool>(node.button()->onClick));
}

}  // namespace
}  // namespace ashgrove::testing

// The bot's reads of a floor agree: the tiles that take taps, read alone, are the tiles of the
// whole floor that take taps, in the same order and alike field for field, the read made for
// the choice alone leads to the same choice, as the floor changes with taps, and a reader kept
// from look to look reads as a fresh one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/bot/bot_strategy.h"
#include "core/game_manager.h"
#include "dungeon/area_manager.h"
#include "dungeon/dungeon_state.h"
#include "fixtures/whole_game.h"

namespace ashgrove::testing {
namespace {

bool Same(const TileView& a, const TileView& b) {
    return a.row == b.row && a.column == b.column && a.state == b.state && a.taps == b.taps &&
           a.contains == b.contains && a.hasTreasure == b.hasTreasure && a.treasure == b.treasure &&
           a.monster == b.monster && a.monsterHP == b.monsterHP &&
           a.monsterStrength == b.monsterStrength && a.encounter == b.encounter;
}

class BotFloorView : public WholeGame {
  protected:
    BotFloorView() { contentFolder = ASHGROVE_CONTENT; }

    // The tappable read against the whole floor's; false once a difference was reported.
    // `leftOut`: the tappable read left tiles of the floor out.
    bool ReadsAgree(const AreaManager& area, int look, bool& leftOut) {
        const FloorView whole = ReadFloorView(area);
        FloorView tappable;
        // A view kept from an earlier look holds stale tiles: they must all go.
        tappable.tiles.resize(40);
        ReadTappableTiles(area, tappable);
        std::vector<TileView> expected;
        for (const TileView& t : whole.tiles) {
            const Location* tile = area.Tile(t.row, t.column);
            EXPECT_TRUE(tile != nullptr && tile->AnswersTaps() == t.taps)
                << "look " << look << ": tile " << t.row << " " << t.column;
            if (t.taps) expected.push_back(t);
        }
        EXPECT_EQ(tappable.keyPicked, whole.keyPicked) << "look " << look;
        EXPECT_EQ(tappable.stairsOrChestUnlocked, whole.stairsOrChestUnlocked) << "look " << look;
        if (tappable.tiles.size() != expected.size()) {
            ADD_FAILURE() << "look " << look << ": " << tappable.tiles.size() << " tiles read, "
                          << expected.size() << " take taps";
            return false;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (!Same(tappable.tiles[i], expected[i])) {
                ADD_FAILURE() << "look " << look << ": tile " << i << " differs";
                return false;
            }
        }
        const HeroView hero = ReadHeroView();
        const std::optional<TileView> onWhole = ChooseTile(whole, hero);
        const std::optional<TileView> onTappable = ChooseTile(tappable, hero);
        EXPECT_EQ(onWhole.has_value(), onTappable.has_value()) << "look " << look;
        if (onWhole && onTappable) {
            EXPECT_TRUE(Same(*onWhole, *onTappable)) << "look " << look;
        }
        leftOut = expected.size() < whole.tiles.size();
        return !HasFailure();
    }
};

TEST_F(BotFloorView, TheTappableTilesAreTheFloorsTilesThatTakeTaps) {
    BootToMenu(3);
    ASSERT_FALSE(HasFatalFailure());
    GameManager::instance->StartGame(1);
    Advance(2.0);
    const AreaManager* area = AreaManager::instance;
    ASSERT_NE(area, nullptr);
    int tapped = 0, fewer = 0;
    for (int look = 0; look < 120; ++look) {
        area = AreaManager::instance;
        if (area == nullptr) break;
        bool leftOut = false;
        if (!ReadsAgree(*area, look, leftOut)) return;
        if (leftOut) ++fewer;
        const std::optional<TileView> pick = ChooseTile(ReadFloorView(*area), ReadHeroView());
        if (pick) {
            Location* tile = area->Tile(pick->row, pick->column);
            if (tile != nullptr && TapTile(*tile) == TapResult::ok) ++tapped;
        }
        Advance(0.5);
    }
    // The floor moved on under the taps, and most looks left tiles out.
    EXPECT_GT(tapped, 20);
    EXPECT_GT(fewer, 60);
}

// The bot's own read of the floor, made for the choice alone, leads to the choice made on every
// tile that takes taps less the ones tapped already, look after look of a played floor, from a
// view kept from look to look.
TEST_F(BotFloorView, TheChoiceReadPicksAsTheWholeFloorDoes) {
    BootToMenu(5);
    ASSERT_FALSE(HasFatalFailure());
    GameManager::instance->StartGame(1);
    Advance(2.0);
    TappedTiles tapped;
    FloorView kept;
    kept.tiles.resize(40);  // stale tiles from an earlier look must all go
    int serial = -1, picks = 0, leftOutTapped = 0;
    for (int look = 0; look < 160; ++look) {
        const AreaManager* area = AreaManager::instance;
        if (area == nullptr) break;
        if (area->FloorSerial() != serial) {
            serial = area->FloorSerial();
            tapped.Clear();
        }
        FloorView whole = ReadFloorView(*area);
        for (TileView& t : whole.tiles) {
            if (t.taps && tapped.Has(t)) {
                t.taps = false;
                ++leftOutTapped;
            }
        }
        ReadChoiceTiles(*area, tapped, kept);
        int covered = 0;
        for (const TileView& t : kept.tiles) {
            EXPECT_TRUE(t.taps && !tapped.Has(t)) << "look " << look;
            if (t.state == Location::State::enabled) ++covered;
        }
        EXPECT_LE(covered, 1) << "look " << look;
        const HeroView hero = ReadHeroView();
        const std::optional<TileView> expected = ChooseTile(whole, hero);
        const std::optional<TileView> pick = ChooseTile(kept, hero);
        ASSERT_EQ(expected.has_value(), pick.has_value()) << "look " << look;
        if (pick) {
            ASSERT_TRUE(Same(*expected, *pick)) << "look " << look;
            Location* tile = area->Tile(pick->row, pick->column);
            if (tile != nullptr && TapTile(*tile) == TapResult::ok) {
                tapped.Note(*pick);
                ++picks;
            }
        }
        Advance(0.25);
    }
    EXPECT_GT(picks, 30);
    EXPECT_GT(leftOutTapped, 0);
}

// A choice reader kept from look to look, through the floors of a run and on into another game
// once the first is gone, reads what a fresh read of the floor reads, and holds the nodes the
// tiles' places stand for.
TEST_F(BotFloorView, AKeptChoiceReadFollowsTheFloorsAndTheGame) {
    ChoiceReader reader;
    int floors = 0, reads = 0;
    for (const std::uint64_t seed : {5, 6}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        game.reset();
        BootToMenu(seed);
        ASSERT_FALSE(HasFatalFailure());
        GameManager::instance->StartGame(1);
        Advance(2.0);
        TappedTiles tapped;
        FloorView kept, fresh;
        int serial = -1;
        for (int look = 0; look < 200; ++look) {
            const AreaManager* area = AreaManager::instance;
            ASSERT_NE(area, nullptr);
            if (area->FloorSerial() != serial) {
                serial = area->FloorSerial();
                tapped.Clear();
                ++floors;
            }
            reader.Read(*area, tapped, kept);
            ReadChoiceTiles(*area, tapped, fresh);
            ASSERT_EQ(kept.tiles.size(), fresh.tiles.size()) << "look " << look;
            for (std::size_t i = 0; i < kept.tiles.size(); ++i) {
                const TileView& t = kept.tiles[i];
                ASSERT_TRUE(Same(t, fresh.tiles[i])) << "look " << look;
                // The node the bot taps is the one a `tile` command at its place taps.
                ASSERT_EQ(reader.NodeOf(kept, t), TileNode(*area, t.row, t.column))
                    << "look " << look;
            }
            EXPECT_EQ(kept.keyPicked, fresh.keyPicked) << "look " << look;
            reads += kept.tiles.empty() ? 0 : 1;
            const std::optional<TileView> pick = ChooseTile(kept, ReadHeroView());
            if (pick) {
                Location* tile = area->Tile(pick->row, pick->column);
                if (tile != nullptr && TapTile(*tile) == TapResult::ok) tapped.Note(*pick);
            }
            Advance(0.25);
        }
    }
    EXPECT_GT(floors, 3);
    EXPECT_GT(reads, 100);
}

}  // namespace
}  // namespace ashgrove::testing

// The dungeon list: the zigzag, endless entries after every fifth dungeon, the locked entries
// after the last open one, growth without rebuilding, content height and scroll, and picking
// an entry.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "dungeon/area.h"
#include "dungeon/area_manager.h"
#include "menus_fixture.h"
#include "ui/motion/menu_window.h"
#include "ui/scenes/menu_widgets.h"

namespace ashgrove::testing {
namespace {

// Opens the dungeon list with a chosen number of finished dungeons and checks which entries it
// builds, where they sit and what picking them starts. OpenWithFinished writes the count to
// Globals, calls Show and runs 20 frames; with n finished, dungeons 1 to n + 1 are open, with
// endless entries between them and locked ones behind. An entry's index is its dungeon number and
// can repeat, while its position is its place in the zigzag. Picking an ordinary dungeon sets the
// tile set and the endless flag in Globals and ends in the startGame hook, which records the
// number in started.
struct Expected {
    int index;
    int position;
    bool infinite;
};

// ASSERT_EQ returns from this helper alone, which keeps the loop from indexing past a shorter
// list; the calling test carries on. Positions are recomputed with PositionFor, so the absolute
// numbers are pinned by the zigzag test and not here.
void ExpectEntries(const SelectDungeon& list, const std::vector<Expected>& expected) {
    ASSERT_EQ(list.listItems.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const DungeonsListItem& e = *list.listItems[i];
        EXPECT_EQ(e.index, expected[i].index);
        EXPECT_EQ(e.position, expected[i].position);
        EXPECT_EQ(e.infinite, expected[i].infinite);
        EXPECT_FALSE(e.locked);
        const Vec3 at = DungeonsListItem::PositionFor(e.position, list.itemHeight);
        EXPECT_EQ(e.rt->localPosition, at);
    }
}

// With an item height of 40, each position moves down by 20, half an entry. Odd positions sit on
// the left at y = -20p, so 3 gives -60; even ones sit on the right and 62.5 lower, so 4 gives -80
// - 62.5 = -142.5.
TEST(DungeonListLayout, ZigzagPositions) {
    const std::vector<std::tuple<int, float, float>> cases = {
        {1, -70.0f, -20.0f}, {2, 80.0f, -102.5f},  {3, -70.0f, -60.0f},
        {4, 80.0f, -142.5f}, {7, -70.0f, -140.0f}, {8, 80.0f, -222.5f},
    };
    for (const auto& [p, x, y] : cases) {
        SCOPED_TRACE(p);
        const Vec3 at = DungeonsListItem::PositionFor(p, 40.0f);
        EXPECT_FLOAT_EQ(at.x, x);
        EXPECT_FLOAT_EQ(at.y, y);
    }
}

TEST_F(DungeonListTest, NothingFinishedShowsDungeonOneThenLockedEntries) {
    OpenWithFinished(0);
    ExpectEntries(list, {{1, 1, false}});
    const DungeonsListItem& one = Entry(0);
    EXPECT_EQ(one.text->text()->text, "1");
    EXPECT_EQ(one.text->text()->color, DungeonsListItem::dungeonNumberColor);
    EXPECT_EQ(one.titleText->text()->text, "Dungeon");
    EXPECT_TRUE(one.titleText->ActiveSelf());
    EXPECT_EQ(one.itemImage->image()->sprite, list.unlockedSprite);
    EXPECT_TRUE(one.button->button()->interactable);

    ASSERT_EQ(list.lockedListItems.size(), static_cast<std::size_t>(kLockedListItems));
    // Dungeon 1 is open, so j = 0 stands for dungeon 2 at position 2. Position and dungeon number
    // agree here because no endless entry has taken a place yet.
    for (int j = 0; j < kLockedListItems; ++j) {
        SCOPED_TRACE(j);
        const DungeonsListItem& locked = Locked(static_cast<std::size_t>(j));
        EXPECT_TRUE(locked.locked);
        EXPECT_FALSE(locked.infinite);
        EXPECT_EQ(locked.index, j + 2);
        EXPECT_EQ(locked.position, j + 2);
        EXPECT_EQ(locked.lockedDungeon, j + 2);
        EXPECT_FALSE(locked.button->button()->interactable);
        EXPECT_FALSE(locked.titleText->ActiveSelf());
        EXPECT_EQ(locked.text->text()->text, "");
        EXPECT_EQ(locked.itemImage->image()->sprite, list.lockedSprite);
    }
    // The height is half an entry for each open entry and for four more: (1 + 4) * 20 = 100.
    EXPECT_FLOAT_EQ(list.contentHeight, 40.0f * 5.0f * 0.5f);
    EXPECT_FLOAT_EQ(list.scrollOffset, 0.0f);
}

// The endless entry and dungeon 6 share index 6; the infinite flag and the position tell them
// apart. From dungeon 6 on, positions run one ahead of dungeon numbers.
TEST_F(DungeonListTest, FiveFinishedPutsEndlessBeforeDungeonSix) {
    OpenWithFinished(5);
    ExpectEntries(list, {{1, 1, false},
                         {2, 2, false},
                         {3, 3, false},
                         {4, 4, false},
                         {5, 5, false},
                         {6, 6, true},
                         {6, 7, false}});
    EXPECT_EQ(list.infiniteDungeonsGenerated, 1);
    const DungeonsListItem& endless = Entry(5);
    EXPECT_EQ(endless.text->text()->text, "");
    EXPECT_EQ(endless.text->text()->color, DungeonsListItem::endlessNumberColor);
    EXPECT_EQ(endless.titleText->text()->text, "Endless");
    EXPECT_EQ(endless.itemImage->image()->sprite, list.endlessSprite);
    EXPECT_EQ(Entry(6).text->text()->text, "6");
    for (int j = 0; j < kLockedListItems; ++j) {
        SCOPED_TRACE(j);
        // Seven open entries put the first locked one at position 8, yet it stands for dungeon 7.
        EXPECT_EQ(Locked(static_cast<std::size_t>(j)).position, 8 + j);
        EXPECT_EQ(Locked(static_cast<std::size_t>(j)).lockedDungeon, 7 + j);
    }
}

TEST_F(DungeonListTest, SevenEntriesSetHeightAndScroll) {
    OpenWithFinished(5);
    ASSERT_EQ(list.listItems.size(), 7u);
    // The height is (7 + 4) * 20 = 220. The scroll counts two entries fewer than are open, (7 - 2)
    // * 20 = 100, which brings the newest ones into view.
    EXPECT_FLOAT_EQ(list.contentHeight, 220.0f);
    EXPECT_FLOAT_EQ(list.scrollOffset, 100.0f);
    EXPECT_FLOAT_EQ(list.contentRT->size.y, 220.0f);
}

TEST_F(DungeonListTest, SixEntriesOrFewerStayAtTheTop) {
    // Four finished dungeons open five and no endless entry yet, so the height is (5 + 4) * 20 =
    // 180 and the list does not scroll.
    OpenWithFinished(4);
    EXPECT_FLOAT_EQ(list.contentHeight, 40.0f * 9.0f * 0.5f);
    EXPECT_FLOAT_EQ(list.scrollOffset, 0.0f);
}

TEST_F(DungeonListTest, OneMoreFinishedAddsOneEntryAndKeepsTheOthers) {
    OpenWithFinished(5);
    // Addresses are kept, not values, so that the comparison below can tell a reused entry from an
    // equal one built anew.
    std::vector<const DungeonsListItem*> before;
    std::vector<const Node*> nodes;
    for (const auto& item : list.listItems) {
        before.push_back(item.get());
        nodes.push_back(item->rt.get());
    }
    const std::size_t children = list.listRoot->ChildCount();
    list.Hide();
    Frames(20);

    OpenWithFinished(6);
    ASSERT_EQ(list.listItems.size(), 8u);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(list.listItems[i].get(), before[i]);
        EXPECT_EQ(list.listItems[i]->rt.get(), nodes[i]);
    }
    // Growing by exactly one child shows that nothing under listRoot is built a second time.
    EXPECT_EQ(list.listRoot->ChildCount(), children + 1);
    EXPECT_EQ(Entry(7).index, 7);
    EXPECT_EQ(Entry(7).position, 8);
    // Dungeon 7 has taken position 8, so the locked entries move down one place and now begin with
    // dungeon 8 at position 9.
    EXPECT_EQ(Locked(0).position, 9);
    EXPECT_EQ(Locked(0).lockedDungeon, 8);
    EXPECT_FLOAT_EQ(list.scrollOffset, 40.0f * 6.0f * 0.5f);
}

TEST_F(DungeonListTest, OpeningAgainWithNothingNewKeepsTheScroll) {
    OpenWithFinished(5);
    // One entry up from the opening scroll gives 100 - 40 = 60. Refresh finds nothing new to add
    // and must not jump back to 100.
    list.ScrollBy(-list.itemHeight);
    EXPECT_FLOAT_EQ(list.scrollOffset, 60.0f);
    list.Refresh();
    EXPECT_EQ(list.listItems.size(), 7u);
    EXPECT_FLOAT_EQ(list.scrollOffset, 60.0f);
    // Scrolling past the top stops at 0 instead of going to 60 - 1000 = -940.
    list.ScrollBy(-1000.0f);
    EXPECT_FLOAT_EQ(list.scrollOffset, 0.0f);
}

TEST_F(DungeonListTest, TenFinishedHasTwoEndlessEntries) {
    OpenWithFinished(10);
    // Eleven open dungeons and two endless entries make 13. The second endless entry is at list
    // index 11 and position 12, just before dungeon 11.
    ASSERT_EQ(list.listItems.size(), 13u);
    EXPECT_EQ(list.infiniteDungeonsGenerated, 2);
    EXPECT_TRUE(Entry(11).infinite);
    EXPECT_EQ(Entry(11).index, 11);
    EXPECT_EQ(Entry(11).position, 12);
    EXPECT_EQ(Entry(12).index, 11);
    EXPECT_EQ(Entry(12).position, 13);
    EXPECT_EQ(Locked(0).lockedDungeon, 12);
}

TEST_F(DungeonListTest, LongNumbersGetASmallerFontThatFits) {
    OpenWithFinished(0);
    DungeonsListItem& one = Entry(0);
    // Copied before Init runs, since Init changes the font size of this same text.
    const int shortFont = one.text->text()->fontSize;
    // An entry can be filled again in place. Only its number changes here, from 1 to 12345, and it
    // is shown with a thousands separator.
    one.Init(12345, 1, false);
    const Text& number = *one.text->text();
    EXPECT_EQ(number.text, "12,345");
    EXPECT_LT(number.fontSize, shortFont);
    EXPECT_TRUE(TextFits(number.text, static_cast<float>(number.fontSize), one.text->size));
}

TEST_F(DungeonListTest, DamagedNegativeCountStillOpensDungeonOne) {
    // A negative count acts as none finished; taken as it stands, n + 1 would be -2 and no dungeon
    // would open.
    OpenWithFinished(-3);
    ExpectEntries(list, {{1, 1, false}});
}

TEST_F(DungeonListTest, EntriesOutsideTheViewAreHidden) {
    OpenWithFinished(5);
    // Scrolled to 100: the first rows lie above the view.
    EXPECT_FALSE(Entry(0).rt->ActiveSelf());
    EXPECT_TRUE(Entry(6).rt->ActiveSelf());
    // Subtracting the whole offset scrolls to 0. Dungeon 1 must then be active again, so
    // visibility has to be worked out anew when the scroll changes.
    list.ScrollBy(-list.scrollOffset);
    EXPECT_TRUE(Entry(0).rt->ActiveSelf());
}

TEST_F(DungeonListTest, TappingADungeonStartsItsRun) {
    OpenWithFinished(2);
    // Set to the opposite beforehand, so the check below proves that picking an ordinary dungeon
    // clears the flag and does not merely find it clear.
    Globals::infiniteDungeon = true;
    const TapOutcome tap = engine.input.TapNode(*Entry(1).rt.get());
    ASSERT_EQ(tap.result, TapResult::ok);
    EXPECT_EQ(started, std::vector<int>{2});
    EXPECT_FALSE(Globals::infiniteDungeon);
    EXPECT_EQ(SelectDungeon::selectedListItem, &Entry(1));
    EXPECT_EQ(Globals::ActualTileSet, nullptr);
    EXPECT_FALSE(list.IsShown());
    // A second tap while the list goes away starts nothing more.
    Entry(1).GoPlay();
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(DungeonListTest, EndlessEntryWaitsForTheInformationWindow) {
    OpenWithFinished(5);
    // For an endless entry, GoPlay sets the flag and opens the information window; the run waits
    // for that window's Enter button.
    Entry(5).GoPlay();
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(Globals::infiniteDungeon);
    Frames(20);
    Node* info = engine.Root().Find("EndlessInfo/Panel");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->ActiveSelf());
    ASSERT_EQ(engine.input.TapNode("EndlessInfo/Panel/Enter").result, TapResult::ok);
    // The hook gets 6 for this run just as it would for ordinary dungeon 6, so infiniteDungeon is
    // what tells the two apart.
    EXPECT_EQ(started, std::vector<int>{6});
    EXPECT_TRUE(Globals::infiniteDungeon);
}

TEST_F(DungeonListTest, LockedEntriesCannotBePlayed) {
    OpenWithFinished(0);
    EXPECT_EQ(engine.input.TapNode(*Locked(0).rt.get()).result, TapResult::notInteractable);
    // The button has already refused the tap. GoPlay is also called directly because it must
    // refuse a locked entry on its own.
    Locked(0).GoPlay();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(SelectDungeon::selectedListItem, nullptr);
}

// The floor manager decides the tile set: dungeons 3-4 take set 0, 7-8 set 1, 11-12 set 0.
class DungeonListTileSetTest : public DungeonListTest {
  protected:
    // The sets are sized before the manager gets their address and before tests point at single
    // elements; growing the vector later could move the elements and leave such pointers dangling.
    DungeonListTileSetTest() : area(engine) {
        sets.resize(2);
        for (std::size_t i = 0; i < sets.size(); ++i) {
            sets[i].id = "set" + std::to_string(i);
            sets[i].SelectDungUnlocked = sets[i].id + "_open";
            sets[i].SelectDungLocked = sets[i].id + "_locked";
        }
        area.TileSets = &sets;
    }
    // Declared before area, so it is destroyed after the manager that points at it.
    std::vector<TileSet> sets;
    AreaManager area;
};

TEST_F(DungeonListTileSetTest, EntriesShowTheirDungeonsTileSet) {
    OpenWithFinished(10);
    // The first number is an index into listItems, not a dungeon: with one endless entry ahead,
    // index 8 is dungeon 8; with two, index 12 is dungeon 11. An endless entry can carry a tile
    // set but still shows the endless sprite.
    const std::vector<std::tuple<std::size_t, const TileSet*, std::string>> cases = {
        {0, nullptr, list.unlockedSprite},   // dungeon 1
        {2, &sets[0], "set0_open"},          // dungeon 3
        {3, &sets[0], "set0_open"},          // dungeon 4
        {5, nullptr, list.endlessSprite},    // endless before 6
        {8, &sets[1], "set1_open"},          // dungeon 8
        {11, &sets[0], list.endlessSprite},  // endless before 11 keeps set 0
        {12, &sets[0], "set0_open"},         // dungeon 11
    };
    for (const auto& [i, set, sprite] : cases) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Entry(i).tileSet, set);
        EXPECT_EQ(Entry(i).itemImage->image()->sprite, sprite);
    }
    // Locked entries stand for dungeons 12, 13, 14.
    EXPECT_EQ(Locked(0).itemImage->image()->sprite, "set0_locked");
    // Dungeon 13 has no tile set, so the list's own locked sprite is used.
    EXPECT_EQ(Locked(1).itemImage->image()->sprite, list.lockedSprite);

    // Picking the entry also passes its tile set on through Globals for the run.
    Entry(12).GoPlay();
    EXPECT_EQ(Globals::ActualTileSet, &sets[0]);
    EXPECT_EQ(started, std::vector<int>{11});
}

}  // namespace
}  // namespace ashgrove::testing

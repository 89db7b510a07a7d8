// The key's two ways to the stairs (and to the final chest), going down, the finish
// bookkeeping, the rating prompt, and the message line's queue.
#include "dungeon/dungeon_message.h"
#include "dungeon_fixture.h"
#include "persistence/load_save.h"
#include "progression/rewards_manager.h"
#include "ui/motion/moves.h"

namespace ashgrove::testing {
namespace {

using C = Location::Contains;
using S = Location::State;

// Plays the key and the stairs by tapping tiles, then checks the steps that follow: the next
// floor, the finished count, the rating prompt and the queued messages. RollWithKey rearranges a
// rolled floor so that both tiles touch the entry, and the tests tap them in either order. Without
// WithFlyingIcon the key takes effect with no flight; with it, the effect waits for the landing.
// Time moves through Advance, so the checks before and after it bracket a delay.
class KeyTest : public DungeonTest {
  protected:
    void SetUp() override {
        DungeonTest::SetUp();
        Random::SeedAll(11);
    }
    // Rolls the floor and puts an uncovered key on a tile beside the entry, and the stairs on
    // the entry's opposite neighbour (still covered, but tappable).
    void RollWithKey(int dungeon, int floor, bool infinite = false) {
        Roll(dungeon, floor, infinite);
        Location* entry = manager->EntryLocation();
        // Both neighbours exist because the entry is kept out of the first and last rows.
        keyTile = &At(entry->row + 1, entry->column);
        stairs = &At(entry->row - 1, entry->column);
        Location* oldStairs = manager->stairsOrChestLocation;
        if (oldStairs != stairs) {
            stairs->Clear(true);
            stairs->contains = C::stairsOrChest;
            stairs->locationSprite = oldStairs->locationSprite;
            // The chest belongs to the tile the roll chose, so on the final floor the new stairs
            // tile needs one of its own.
            if (manager->FinalChestFloor()) stairs->CreateTreasure(true, false, false);
            oldStairs->Clear(true);
            // The manager finds the stairs through this pointer; left on the old tile, the key
            // would act on a cleared one.
            manager->stairsOrChestLocation = stairs;
        }
        // The roll may have put something here, so the tile is emptied before it gets the key.
        keyTile->Clear(true);
        keyTile->contains = C::key;
        keyTile->CreateKey();
        keyTile->ShowLocation(0.0f, false);
    }
    RewardsManager& WithFlyingIcon() {
        Node& root = engine.Root().AddChild("Rewards");
        auto& rewards = root.AddBehaviour<RewardsManager>(engine);
        Node& iconNode = root.AddChild("PickIcon");
        Node& moved = iconNode.AddChild("Moved");
        moved.SetActive(false);
        auto& icon = iconNode.AddBehaviour<MoveTowardsObject>(engine);
        icon.movedTransform = moved;
        icon.sprite = moved;
        rewards.pickTreasureIcons.push_back(&icon);
        return rewards;
    }
    bool KeyHolderShown() const { return manager->keyHolder->ActiveSelf(); }
    // Open means three things at once: the manager's flag, the unlocked picture and a tile that
    // answers taps. The picture is the area's own, so this suits dungeons without a tile set.
    bool StairsOpen() const {
        return manager->stairsOrChestUnlocked &&
               stairs->buttonImage->image()->sprite == area.stairsDownUnlocked &&
               stairs->AnswersTaps();
    }

    Location* keyTile = nullptr;
    Location* stairs = nullptr;
};

TEST_F(KeyTest, KeyTakenWhileStairsAreUncoveredOpensThemAfterHalfASecond) {
    RollWithKey(1, 1);
    stairs->LocationClicked();  // uncover: locked stairs
    EXPECT_EQ(stairs->state, S::shown);
    EXPECT_FALSE(manager->stairsOrChestUnlocked);
    keyTile->LocationClicked();
    EXPECT_TRUE(manager->keyPicked);
    EXPECT_EQ(keyTile->contains, C::nothing);
    // With the stairs already uncovered the key goes straight to them and skips the holder in the
    // HUD.
    EXPECT_FALSE(KeyHolderShown());
    EXPECT_FALSE(StairsOpen());
    Advance(0.55);
    EXPECT_TRUE(StairsOpen());
}

TEST_F(KeyTest, KeyTakenFirstWaitsInTheHudUntilTheStairsAreUncovered) {
    RollWithKey(1, 1);
    keyTile->LocationClicked();
    EXPECT_TRUE(KeyHolderShown());
    // Waiting alone must not open covered stairs; the half second starts when they are uncovered.
    Advance(1.0);
    EXPECT_FALSE(manager->stairsOrChestUnlocked);
    stairs->LocationClicked();
    EXPECT_FALSE(KeyHolderShown());
    Advance(0.55);
    EXPECT_TRUE(StairsOpen());
}

TEST_F(KeyTest, FlyingKeyOpensTheStairsOnlyAfterLanding) {
    WithFlyingIcon();
    RollWithKey(1, 1);
    stairs->LocationClicked();
    keyTile->LocationClicked();
    // At 0.1 s the key is still in the air. The 2 s that follow cover both the flight and the
    // opening delay.
    Advance(0.1);
    EXPECT_FALSE(manager->stairsOrChestUnlocked);
    Advance(2.0);
    EXPECT_TRUE(StairsOpen());
}

TEST_F(KeyTest, FlyingKeyToTheHudShowsTheHolderOnArrival) {
    WithFlyingIcon();
    RollWithKey(1, 1);
    keyTile->LocationClicked();
    EXPECT_FALSE(KeyHolderShown());
    Advance(3.0);
    EXPECT_TRUE(KeyHolderShown());
}

TEST_F(KeyTest, KeyStillFlyingWhenTheFloorIsLeftIsForgotten) {
    WithFlyingIcon();
    RollWithKey(1, 1);
    keyTile->LocationClicked();
    Globals::actualDungeonFloor = 2;
    manager->PlayDungeon();  // as a teleport would, while the key is in the air
    // The same 3 s let a key reach the HUD in the test above, so here its arrival must have been
    // ignored by the new floor.
    Advance(3.0);
    EXPECT_FALSE(KeyHolderShown());
    EXPECT_FALSE(manager->keyPicked);
}

TEST_F(KeyTest, OnTheLastFloorTheKeyTakesTheChest) {
    RewardsManager& rewards = WithFlyingIcon();
    const Treasure* opened = nullptr;
    rewards.pickChest = [&](Location&, const Treasure& chest) { opened = &chest; };
    RollWithKey(2, 10);
    ASSERT_NE(stairs->treasure, nullptr);
    // Kept before the taps because taking the chest empties the tile; the address then shows that
    // this very chest was handed to pickChest.
    const Treasure* chest = stairs->treasure;
    stairs->LocationClicked();
    keyTile->LocationClicked();
    Advance(3.0);
    EXPECT_EQ(opened, chest);
    // The chest is taken outright, so the flag for opened stairs stays off.
    EXPECT_FALSE(manager->stairsOrChestUnlocked);
    EXPECT_EQ(stairs->contains, C::nothing);
}

TEST_F(KeyTest, InfiniteFloorTenHasStairsAndLeadsToEleven) {
    RollWithKey(6, 10, true);
    EXPECT_EQ(stairs->treasure, nullptr);
    stairs->LocationClicked();
    keyTile->LocationClicked();
    Advance(0.55);
    ASSERT_TRUE(manager->stairsOrChestUnlocked);
    stairs->LocationClicked();
    Advance(0.5);
    EXPECT_EQ(Globals::actualDungeonFloor, 11);
    // The new floor starts locked: a key or an open flag carried over from floor 10 would let the
    // player walk straight through floor 11.
    EXPECT_FALSE(manager->keyPicked);
    EXPECT_FALSE(manager->stairsOrChestUnlocked);
    EXPECT_NE(manager->stairsOrChestLocation, nullptr);
}

// The stored number is the higher of the old one and the dungeon just finished: 2 then 3 gives 3,
// while replaying dungeon 1 after 3 leaves 3.
TEST_F(KeyTest, FinishedDungeonsRiseOnlyForNewOnes) {
    const struct {
        int finished;
        int dungeon;
        int expected;
    } cases[] = {{2, 3, 3}, {3, 1, 3}, {0, 1, 1}, {5, 5, 5}};
    for (const auto& c : cases) {
        Globals::playerStats.finishedDungeon = c.finished;
        Globals::actualDungeon = c.dungeon;
        Globals::actualDungeonFloor = Globals::floorsInDungeon();
        manager->SaveFinishInfo();
        EXPECT_EQ(Globals::playerStats.finishedDungeon, c.expected) << c.dungeon;
    }
}

TEST_F(KeyTest, RatingPromptNeedsTwoFinishedDungeonsAndNoAnswer) {
    int prompts = 0;
    manager->slots.showReviewDialog = [&] { ++prompts; };
    auto leaveMany = [&](int times) {
        prompts = 0;
        // One departure need not bring the prompt, so 60 are made and a count above zero is
        // enough. The count restarts with each call, and the 1.2 s let one departure play out
        // before the next.
        for (int i = 0; i < times; ++i) {
            manager->LeaveDungeon();
            Advance(1.2);
        }
        return prompts;
    };
    Globals::playerStats.finishedDungeon = 1;
    EXPECT_EQ(leaveMany(60), 0);
    Globals::playerStats.finishedDungeon = 2;
    EXPECT_GT(leaveMany(60), 0);
    manager->SaveReviewInfo(true);
    EXPECT_TRUE(Globals::playerStats.reviewed);
    EXPECT_EQ(leaveMany(60), 0);
    EXPECT_FALSE(manager->dungeonRoot->ActiveSelf());
}

// Choosing Later counts as an answer too: it sets the flag and stores 1. The default of 0 makes a
// missing entry fail the check.
TEST_F(KeyTest, AnsweringTheRatingPromptIsStored) {
    manager->slots.showReviewDialog();
    Advance(0.5);
    EXPECT_EQ(engine.input.TapNode("Game/ReviewDialog/Panel/Later").result, TapResult::ok);
    EXPECT_TRUE(Globals::playerStats.reviewed);
    EXPECT_EQ(LoadSave::Store().GetInt("Reviewed", 0), 1);
    Advance(1.0);
    EXPECT_FALSE(engine.Find("Game/ReviewDialog/Panel")->ActiveInHierarchy());
}

TEST_F(KeyTest, MessagesQueuedTogetherShowOneAfterAnotherAndPayWhenIn) {
    engine.Root().AddChild("Rewards").AddBehaviour<RewardsManager>(engine);
    DungeonMessage& line = *DungeonMessage::instance;
    auto shown = [&] { return line.messageText->text()->text; };
    Globals::playerStats.gold = 0;
    line.Show("one", 10, "gold", true);
    line.Show("two", 20, "gold", true);
    line.Show("three", 0, "", false);
    EXPECT_EQ(shown(), "one");
    // The first message goes on screen at once, so two of the three are left waiting.
    EXPECT_EQ(line.textsQueue.size(), 2u);
    EXPECT_EQ(Globals::playerStats.gold, 0);  // paid only once the line is fully in
    Advance(0.55);
    EXPECT_EQ(Globals::playerStats.gold, 10);
    EXPECT_TRUE(line.rewardText->ActiveSelf());
    // 1.6 s of standing and 0.5 s of sliding out end the first message, but its text stays until
    // the gap has passed.
    Advance(1.6 + 0.5);
    EXPECT_EQ(shown(), "one");  // the gap of 0.4 s before the next
    Advance(0.45);
    EXPECT_EQ(shown(), "two");
    // The second text is up but still sliding in, so its 20 is not paid yet; 10 + 20 = 30 comes
    // 0.55 s later.
    EXPECT_EQ(Globals::playerStats.gold, 10);
    Advance(0.55);
    EXPECT_EQ(Globals::playerStats.gold, 30);
    Advance(1.6 + 0.5 + 0.45);
    EXPECT_EQ(shown(), "three");
    // The line stays busy until the last message has left, even with an empty queue; once it is
    // ready, a new message shows at once.
    EXPECT_FALSE(line.ready);
    Advance(3.0);
    EXPECT_TRUE(line.ready);
    EXPECT_EQ(Globals::playerStats.gold, 30);
    line.Show("four", 0, "", false);
    EXPECT_EQ(shown(), "four");
}

}  // namespace
}  // namespace ashgrove::testing

// The frame around a floor: progress per floor, the infinite dungeon's look, the tile set's
// pictures, the floor banner's timing, the panels sliding in and out.
#include "dungeon/in_game_menu.h"
#include "dungeon_fixture.h"
#include "ui/motion/fades.h"
#include "ui/motion/moves.h"

namespace ashgrove::testing {
namespace {

// Rolls floors through the dungeon fixture and reads the frame's nodes afterwards: which are
// active, which sprite they carry and how far the bar is filled. Checks on movement step the clock
// with Advance, since the banner and the panels change over time and not within the call that
// starts them.
class HudTest : public DungeonTest {
  protected:
    InGameMenu& hud() { return *InGameMenu::instance; }
    Node& Banner() { return *hud().dungeonFloorInfo->node(); }
};

TEST_F(HudTest, ProgressFollowsTheFloorAndHidesInTheInfiniteDungeon) {
    const struct {
        int floor;
        bool infinite;
        bool shown;
        // The bar fills by floor / floors in the dungeon: floor 1 of 10 gives 0.1. The infinite
        // row's value is not compared.
        float fill;
    } cases[] = {{1, false, true, 0.1f}, {10, false, true, 1.0f}, {10, true, false, 0.0f}};
    for (const auto& c : cases) {
        Random::SeedAll(2);
        Roll(1, c.floor, c.infinite);
        SCOPED_TRACE(c.floor);
        EXPECT_EQ(hud().dungeonInfo->ActiveSelf(), c.shown);
        EXPECT_EQ(hud().floorText->ActiveSelf(), c.shown);
        EXPECT_EQ(hud().floorDivision->ActiveSelf(), c.shown);
        if (c.shown) {
            EXPECT_FLOAT_EQ(hud().dungeonInfo->image()->fillAmount, c.fill);
        }
        EXPECT_EQ(hud().progressBar->image()->sprite,
                  c.infinite ? hud().progressInfinite : hud().progressNormal);
    }
}

TEST_F(HudTest, TileSetDungeonTakesTheSetsPictures) {
    Globals::SeasonIndex = 4;
    Roll(3, 2);
    const TileSet& set = FixtureContent().tileSets[0];
    EXPECT_EQ(hud().floorDivision->image()->sprite, set.ProgressBarParts);
    EXPECT_EQ(hud().progressBar->image()->sprite, set.ProgressBarNormal);
    // Going back to a dungeon without a set must undo the set's pictures. Backgrounds are indexed
    // from 0 and seasons from 1, so season 4 picks entry 3.
    Roll(2, 2);
    EXPECT_EQ(hud().floorDivision->image()->sprite, hud().FloorStepsDefault);
    EXPECT_EQ(hud().dungBgr->image()->sprite, hud().bgrNormal[3]);
    EXPECT_EQ(hud().upperBgr->image()->sprite, hud().upperBgrNormal[3]);
}

TEST_F(HudTest, FloorBannerComesInAfterAShortWaitForOneSecond) {
    Roll(1, 1);
    EXPECT_EQ(hud().dungeonFloorInfoText->text()->text, "Floor 1");
    EXPECT_FALSE(Banner().ActiveSelf());
    // The banner is still hidden at 0.25 s and visible at 0.35 s, so its wait ends between the
    // two.
    Advance(0.25);
    EXPECT_FALSE(Banner().ActiveSelf());
    Advance(0.1);
    EXPECT_TRUE(Banner().ActiveSelf());
    Advance(1.0);
    // After the full second the banner still needs its effect's duration to leave; the extra 0.1 s
    // steps past the end.
    Advance(hud().dungeonFloorInfo->duration + 0.1);
    EXPECT_FALSE(Banner().ActiveSelf());
}

TEST_F(HudTest, PanelsSlideInAndOut) {
    hud().ToggleInGameMenu(true);
    Advance(0.5);
    EXPECT_TRUE(hud().inGameStats->Shown());
    EXPECT_TRUE(hud().topBgrImage->ActiveSelf());
    hud().ToggleInGameMenu(false);
    Advance(0.5);
    EXPECT_FALSE(hud().inGameStats->Shown());
    EXPECT_FALSE(hud().questsInGame->ActiveSelf());
}

TEST_F(HudTest, WarningMarksFollowTheirQuestions) {
    Node& equipment = engine.Root().AddChild("EquipmentWarning");
    hud().equipmentWarning = equipment;
    hud().RefreshButtonsStatus();
    EXPECT_FALSE(equipment.ActiveSelf());
    // The question is asked during a refresh, so setting it changes nothing until
    // RefreshButtonsStatus runs again.
    hud().someEquipmentUpgradable = [] { return true; };
    hud().RefreshButtonsStatus();
    EXPECT_TRUE(equipment.ActiveSelf());
}

}  // namespace
}  // namespace ashgrove::testing

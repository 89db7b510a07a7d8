// The chest's doubling video with the game's own house ads, and the chest in the state line.
#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "chest_fixture.h"

namespace ashgrove::testing {
namespace {

// Opens the final chest with house ads as the ad provider and follows the gold through the ways
// the doubling video can go: watched to the end, closed early, or switched off. The first two
// tests share UpToTheBonusPanel, which stops while the reward is still unpaid. Gold is noted
// before each payout and compared with the chest's claimed amount afterwards.
class ChestHouseAds : public ChestGame {
  protected:
    void SetUp() override {
        ChestGame::SetUp();
        adProvider = GameSetup::AdProvider::house;
    }
    // The final chest of dungeon 1 tapped open up to its bonus panel.
    void UpToTheBonusPanel() {
        StartGame();
        OpenFinalChest(1);
        for (int tap = 0; tap < 4; ++tap) TapChest();
        ASSERT_TRUE(chests->BonusShown());
    }
    Node* Card() { return game->engine().Find("GameScene/HouseAdCard"); }
};

TEST_F(ChestHouseAds, AVideoWatchedToTheEndDoublesTheChest) {
    UpToTheBonusPanel();
    const int gold = Globals::playerStats.gold;
    ASSERT_EQ(Tap("GameScene/ChestWindow/Bonus/Watch"), TapResult::ok);
    ASSERT_TRUE(Card()->ActiveInHierarchy());
    // This tap must fail without effect; if it got through, it would turn the video down while it
    // plays.
    EXPECT_EQ(Tap("GameScene/ChestWindow/Bonus/NoThanks"), TapResult::covered)
        << "the card lies over the chest window";
    const nlohmann::json state = StateToJson(game->engine());
    EXPECT_EQ(state["chest"]["chestTapped"], 4);
    EXPECT_EQ(state["chest"]["goldQ"], chests->ClaimedGoldQ);
    EXPECT_EQ(state["chest"]["gem"], chests->ClaimedGem->id);
    EXPECT_EQ(state["windows"]["HouseAdCard"], true);
    // The extra 0.2 seconds carry the clock past the video's last moment.
    Advance(HouseAds::videoSeconds + 0.2);
    EXPECT_FALSE(Card()->ActiveInHierarchy());
    // The chest had paid nothing when `gold` was read, so the whole doubled sum shows: a claim of
    // 50 adds 100.
    EXPECT_EQ(Globals::playerStats.gold, gold + 2 * chests->ClaimedGoldQ);
    Advance(3.0);
    EXPECT_FALSE(chests->ChestOpen());
    EXPECT_TRUE(GameManager::instance->enabled);
}

TEST_F(ChestHouseAds, AVideoClosedEarlyLeavesThePanelAndTheChestPaysOnce) {
    UpToTheBonusPanel();
    const int gold = Globals::playerStats.gold;
    ASSERT_EQ(Tap("GameScene/ChestWindow/Bonus/Watch"), TapResult::ok);
    Advance(2.0);
    ASSERT_EQ(Tap("GameScene/HouseAdCard/Close"), TapResult::ok);
    Advance(0.5);
    EXPECT_TRUE(chests->BonusShown());
    // Closing early pays nothing yet; the choice on the panel is still open.
    EXPECT_EQ(Globals::playerStats.gold, gold);
    ASSERT_EQ(Tap("GameScene/ChestWindow/Bonus/NoThanks"), TapResult::ok);
    // Waits longer than a whole video, so a late payout from the closed one would show up as extra
    // gold.
    Advance(HouseAds::videoSeconds + 3.0);
    EXPECT_EQ(Globals::playerStats.gold, gold + chests->ClaimedGoldQ);
    EXPECT_FALSE(chests->ChestOpen());
}

// Builds its own game because houseAdsOn must be set in the setup. It therefore repeats the tap
// past the title and sets `chests` itself, which StartGame otherwise does.
TEST_F(ChestHouseAds, SwitchedOffTheChestNeverOffersTheVideo) {
    store = MemoryStore();
    GameSetup setup;
    setup.content = &content;
    setup.store = &store;
    setup.clock = &clock;
    setup.throughLoadingScreen = false;
    setup.adProvider = GameSetup::AdProvider::house;
    setup.houseAdsOn = false;
    game = std::make_unique<Game>(setup);
    Advance(4.0);
    ASSERT_EQ(Tap("GameScene/TitleScreen/Button"), TapResult::ok);
    Advance(1.5);
    chests = TreasureManager::instance;
    const int gold = Globals::playerStats.gold;
    OpenFinalChest(1);
    for (int tap = 0; tap < 4; ++tap) TapChest();
    EXPECT_FALSE(chests->BonusShown());
    // With no offer to answer, the fourth tap already pays the single amount.
    EXPECT_EQ(Globals::playerStats.gold, gold + chests->ClaimedGoldQ);
    EXPECT_FALSE(game->engine().Find("GameScene/HouseAdBanner")->ActiveSelf());
    EXPECT_EQ(StateToJson(game->engine())["ads"]["ready"], false);
}

}  // namespace
}  // namespace ashgrove::testing

// The chest window in a whole game: its steps and amounts for a new and a finished dungeon and
// for the daily chest, the doubling video, the finished-dungeon record and leaving the run.
#include <set>

#include "chest_fixture.h"

namespace ashgrove::testing {
namespace {

// Plays whole games up to an open chest, taps through it and compares what it showed with what the
// player received. The first taps fill the Claimed fields, the closing tap credits them to the
// player's stats and reports gems and material through questCalls, and advancing the clock then
// hides the window. Where a bonus panel comes up, crediting waits for its answer. Looping tests
// replace the store and end the game on each pass, because progress saved there would reach the
// next game.
TEST_F(ChestGame, DungeonChestGoesGemsMaterialGoldCloseAndPaysOnlyAtTheClose) {
    const struct {
        const char* name;
        int finishedBefore;
        int gemsLow, gemsHigh, materialLow, materialHigh, goldLow, goldHigh;
        // Both rows end at 1: the new dungeon raises the count from 0, the finished one leaves it
        // as it was.
        int finishedAfter;
    } cases[] = {
        // New dungeon 1: gems 5..7, material 3..5, gold twice (((50..69) + 20) * 2).
        {"new dungeon", 0, 5, 7, 3, 5, 280, 356, 1},
        // Finished before: one gem, one material, gold twice (((10..13) + 20) * 2).
        {"finished dungeon", 1, 1, 1, 1, 1, 120, 132, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryStore();
        StartGame();
        // Set after StartGame, which loads the stats from the store, and before the chest opens,
        // so that its amounts follow this value.
        Globals::playerStats.finishedDungeon = c.finishedBefore;
        const int goldBefore = Globals::playerStats.gold;
        OpenFinalChest(1);
        ASSERT_TRUE(chests->ChestOpen());
        EXPECT_FALSE(TreasureManager::dailyReward());
        EXPECT_EQ(chests->chestTapped, 0);

        TapChest();
        ASSERT_NE(chests->ClaimedGem, nullptr);
        EXPECT_EQ(chests->ClaimedGem->treasureType, TreasureType::gems);
        EXPECT_GE(chests->ClaimedGemsQ, c.gemsLow);
        EXPECT_LE(chests->ClaimedGemsQ, c.gemsHigh);
        TapChest();
        ASSERT_NE(chests->ClaimedMaterial, nullptr);
        EXPECT_EQ(chests->ClaimedMaterial->treasureType, TreasureType::material);
        EXPECT_GE(chests->ClaimedMaterialQ, c.materialLow);
        EXPECT_LE(chests->ClaimedMaterialQ, c.materialHigh);
        TapChest();
        EXPECT_GE(chests->ClaimedGoldQ, c.goldLow);
        EXPECT_LE(chests->ClaimedGoldQ, c.goldHigh);
        // An even amount doubled divides by 4: a roll of 51 gives (51 + 20) * 2 = 142, then 284.
        EXPECT_EQ(chests->ClaimedGoldQ % 4, 0) << "the formula's even gold, doubled";
        EXPECT_EQ(Globals::playerStats.gold, goldBefore) << "nothing is credited before the close";
        EXPECT_EQ(Globals::playerStats.finishedDungeon, c.finishedBefore);

        // Which gem and material to look up is known only once they are claimed, so their balances
        // are read here, just before the closing tap.
        const int gemsBefore = Gems(chests->ClaimedGem);
        const int materialBefore = Materials(chests->ClaimedMaterial);
        TapChest();  // no ad ready: no bonus panel, the chest pays once
        EXPECT_EQ(chests->chestTapped, 4);
        EXPECT_FALSE(chests->BonusShown());
        EXPECT_EQ(Globals::playerStats.finishedDungeon, c.finishedAfter);
        EXPECT_EQ(Globals::playerStats.gold, goldBefore + chests->ClaimedGoldQ);
        EXPECT_EQ(Gems(chests->ClaimedGem), gemsBefore + chests->ClaimedGemsQ);
        EXPECT_EQ(Materials(chests->ClaimedMaterial), materialBefore + chests->ClaimedMaterialQ);
        // One call for the gem, then one for the material; gold makes none. The size is asserted
        // first because the next lines index into the list.
        ASSERT_EQ(questCalls.size(), 2u);
        EXPECT_EQ(questCalls[0], std::make_tuple(-1, chests->ClaimedGem, chests->ClaimedGemsQ));
        EXPECT_EQ(questCalls[1],
                  std::make_tuple(-1, chests->ClaimedMaterial, chests->ClaimedMaterialQ));

        Advance(3.0);
        EXPECT_FALSE(chests->ChestOpen());
        EXPECT_FALSE(game->engine().Find("GameScene/ChestWindow")->ActiveSelf());
        EXPECT_TRUE(GameManager::instance->enabled) << "the run was left";
        EXPECT_TRUE(MainMenu::instance->isShown);
        game.reset();
    }
}

// The count rises only when the dungeon's number is above it. From 2, dungeon 3 gives 3, a second
// run of 3 and a run of 1 change nothing, and 4 gives 4.
TEST_F(ChestGame, FinishingADungeonCountsOnceAndOnlyForANewDungeon) {
    StartGame();
    Globals::playerStats.finishedDungeon = 2;
    const struct {
        int dungeon;
        int finishedAfter;
    } runs[] = {{3, 3}, {3, 3}, {1, 3}, {4, 4}};
    for (const auto& r : runs) {
        OpenFinalChest(r.dungeon);
        // Four taps: gems, material, gold, close.
        for (int tap = 0; tap < 4; ++tap) TapChest();
        EXPECT_EQ(Globals::playerStats.finishedDungeon, r.finishedAfter) << r.dungeon;
        Advance(3.0);
        // All the runs share one game, so the next chest may open only after this run has been
        // left.
        ASSERT_TRUE(GameManager::instance->enabled);
    }
    // Stored at once: a fresh game on the same store sees it.
    game.reset();
    StartGame();
    EXPECT_EQ(Globals::playerStats.finishedDungeon, 4);
}

TEST_F(ChestGame, TapsWhileARewardRisesAreIgnored) {
    StartGame();
    OpenFinalChest(1);
    // Plain Tap lets no game time pass, so the second tap lands while the first reward is still
    // rising.
    ASSERT_EQ(Tap("GameScene/ChestWindow/Chest"), TapResult::ok);
    EXPECT_NE(Tap("GameScene/ChestWindow/Chest"), TapResult::ok);
    const Vec2 corner{-200.0f, 400.0f};  // far from the chest and the reward panel
    EXPECT_NE(game->engine().input.Tap(corner).result, TapResult::ok);
    EXPECT_EQ(chests->chestTapped, 1);
    Advance(1.0);
    const TapOutcome screen = game->engine().input.Tap(corner);
    EXPECT_EQ(screen.result, TapResult::ok);
    EXPECT_EQ(screen.target, game->engine().Find("GameScene/ChestWindow/AllScreenButton"))
        << "the whole screen counts as the chest";
    EXPECT_EQ(chests->chestTapped, 2);
}

TEST_F(ChestGame, DailyChestTakesOneOfItsThreePathsAndNeverLeavesTheMenu) {
    // Seeds until every path has been seen: material-gold, gems-gold, gems-material-gold.
    std::set<std::pair<bool, bool>> paths;
    // The seed decides the path, so the search stops as soon as three different ones are found;
    // 200 only bounds it.
    for (std::uint64_t seed = 1; seed <= 200 && paths.size() < 3; ++seed) {
        store = MemoryStore();
        StartGame(seed);
        int dailyFinished = 0;
        // Hooked up before the chest opens, and counted so that a second call would show as well
        // as a missing one.
        chests->finishHidingDailyChest = [&] { ++dailyFinished; };
        const int goldBefore = Globals::playerStats.gold;
        OpenDailyChest();
        ASSERT_TRUE(TreasureManager::dailyReward());
        int taps = 0;
        // The loop counts real taps, since chestTapped is a step number and a path with two
        // rewards uses fewer taps. The limit of five ends it if the chest stops moving on.
        while (chests->ChestOpen() && chests->chestTapped <= 3 && taps < 5) {
            TapChest();
            ++taps;
        }
        const bool gems = chests->ClaimedGem != nullptr;
        const bool material = chests->ClaimedMaterial != nullptr;
        ASSERT_TRUE(material || gems) << "seed " << seed;
        // One tap for each reward and one to close: gems, material, gold and close make 4, and
        // without gems or without material it is 3.
        EXPECT_EQ(taps, gems && material ? 4 : 3)
            << "seed " << seed << " gems " << gems << " material " << material;
        if (gems) {
            EXPECT_GE(chests->ClaimedGemsQ, 3);
            EXPECT_LE(chests->ClaimedGemsQ, 4);
        }
        if (material) {
            EXPECT_GE(chests->ClaimedMaterialQ, 3);
            EXPECT_LE(chests->ClaimedMaterialQ, 5);
        }
        // Not doubled: ((50..69) + 20) * 2 for a player with no finished dungeon.
        EXPECT_GE(chests->ClaimedGoldQ, 140);
        EXPECT_LE(chests->ClaimedGoldQ, 178);
        // Checked before time advances, so the gold has to arrive with the closing tap and not
        // with the end of the hiding.
        EXPECT_EQ(Globals::playerStats.gold, goldBefore + chests->ClaimedGoldQ);
        EXPECT_EQ(Globals::playerStats.finishedDungeon, 0);
        Advance(3.0);
        EXPECT_EQ(dailyFinished, 1);
        EXPECT_FALSE(chests->ChestOpen());
        EXPECT_TRUE(MainMenu::instance->isShown);
        paths.insert({gems, material});
        game.reset();
    }
    // The pair (false, false) is ruled out by the assertion in the loop, so three is every pair
    // there can be.
    EXPECT_EQ(paths.size(), 3u);
}

TEST_F(ChestGame, TheBonusVideoDoublesEverythingOnlyWhenItPays) {
    const struct {
        ScriptedAds::Answer answer;
        const char* button;
        int koef;
    } cases[] = {
        {ScriptedAds::Answer::succeed, "Watch", 2},
        {ScriptedAds::Answer::fail, "Watch", 1},
        {ScriptedAds::Answer::ready, "NoThanks", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button + std::to_string(c.koef));
        store = MemoryStore();
        StartGame();
        // The ads belong to the running game, so the answer is set after StartGame, and a little
        // time passes before the chest opens.
        game->ads().Set(c.answer);
        Advance(0.2);
        OpenFinalChest(1);
        for (int tap = 0; tap < 3; ++tap) TapChest();
        const int goldBefore = Globals::playerStats.gold;
        const int gemsBefore = Gems(chests->ClaimedGem);
        const int materialBefore = Materials(chests->ClaimedMaterial);
        TapChest();
        // The panel comes up in all three cases, even for the video that will fail, because the
        // failure shows only after Watch is tapped.
        ASSERT_TRUE(chests->BonusShown());
        EXPECT_EQ(Globals::playerStats.finishedDungeon, 1) << "recorded at the closing tap";
        EXPECT_EQ(Globals::playerStats.gold, goldBefore) << "the panel waits for the player";
        const std::string path = std::string("GameScene/ChestWindow/Bonus/") + c.button;
        ASSERT_EQ(Tap(path.c_str()), TapResult::ok);
        Tap(path.c_str());  // a second tap on the panel must not pay again
        Advance(0.1);
        // The result is not checked, as the panel may already be gone; what counts is that this
        // tap adds no further payment.
        Tap("GameScene/ChestWindow/Bonus/NoThanks");
        Advance(3.0);
        // The Claimed amounts stay as shown and only the payment is multiplied: 280 claimed gold
        // adds 560 after a paid video and 280 otherwise.
        EXPECT_EQ(Globals::playerStats.gold, goldBefore + c.koef * chests->ClaimedGoldQ);
        EXPECT_EQ(Gems(chests->ClaimedGem), gemsBefore + c.koef * chests->ClaimedGemsQ);
        EXPECT_EQ(Materials(chests->ClaimedMaterial),
                  materialBefore + c.koef * chests->ClaimedMaterialQ);
        // Doubling must not report twice: there is still one call for each reward, carrying the
        // multiplied amount.
        ASSERT_EQ(questCalls.size(), 2u);
        EXPECT_EQ(std::get<2>(questCalls[0]), c.koef * chests->ClaimedGemsQ);
        EXPECT_EQ(std::get<2>(questCalls[1]), c.koef * chests->ClaimedMaterialQ);
        EXPECT_FALSE(chests->ChestOpen());
        EXPECT_TRUE(GameManager::instance->enabled);
        game.reset();
    }
}

TEST_F(ChestGame, ARunLeftWhileItsChestIsOpenIsNotLeftAgainWhenTheChestCloses) {
    StartGame();
    OpenFinalChest(1);
    int menuShown = 0;
    // The original handler is kept and called from the counting one, so the menu still opens as in
    // a normal game.
    auto showMenu = AreaManager::instance->slots.showMainMenu;
    AreaManager::instance->slots.showMainMenu = [&] {
        ++menuShown;
        if (showMenu) showMenu();
    };
    AreaManager::instance->LeaveDungeon();
    Advance(1.5);
    // The count is 1 before the chest is tapped, so a second leave caused by its closing would
    // make it 2.
    ASSERT_EQ(menuShown, 1);
    for (int tap = 0; tap < 4; ++tap) TapChest();
    Advance(3.0);
    EXPECT_FALSE(chests->ChestOpen());
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(Globals::playerStats.finishedDungeon, 1) << "the chest still pays and records";
}

TEST_F(ChestGame, ClosingTheGameDuringAChestCreditsNothing) {
    StartGame();
    game->ads().Set(ScriptedAds::Answer::succeed);
    OpenDailyChest();
    while (chests->chestTapped < 3) TapChest();
    // Taken after the third step with the closing tap still to come, so it must hold none of the
    // rewards.
    const auto before = store.Durable();
    game.reset();
    EXPECT_EQ(store.Durable(), before);
    StartGame();
    // A new player's daily gold is at least 140, so a credited chest would leave 190 or more here.
    EXPECT_EQ(Globals::playerStats.gold, 50);
}

}  // namespace
}  // namespace ashgrove::testing

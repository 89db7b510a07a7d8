// The hero's values on the in-run stats band: they show the run's values once a run starts,
// follow a change, and picked treasure flies to them rather than to the menu's hidden texts.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_session.h"
#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "core/object_links.h"
#include "platform/store/memory_store.h"
#include "progression/rewards_manager.h"

namespace ashgrove {
namespace {

// Ends in a slash so that the name of a value's node can be added directly.
constexpr const char* kStats = "GameScene/InGameMenu/InGameStats/HeroStats/";

// SetUp plays from a direct start through the title into a run of dungeon 1, so every test begins
// with a live Player and the stats band on screen. The game is declared last because it holds
// pointers to the members above it.
class HudValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ContentResult loaded = LoadContent(ASHGROVE_FIXTURES "/content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().Message();
        content = std::move(loaded.content());
        GameSetup setup;
        setup.content = &content;
        setup.store = &store;
        setup.clock = &clock;
        setup.throughLoadingScreen = false;
        game = std::make_unique<Game>(setup);
        Advance(4.0);
        ASSERT_EQ(game->engine().input.TapNode("GameScene/TitleScreen/Button").result,
                  TapResult::ok);
        Advance(1.5);
        GameManager::instance->StartGame(1);
        Advance(2.0);
        ASSERT_NE(Player::instance, nullptr);
    }
    void Advance(double seconds) { game->headless().Advance(seconds); }
    std::string Text(const std::string& name) {
        const Node* n = game->engine().Find(std::string(kStats) + name);
        return n != nullptr && n->text() != nullptr ? n->text()->text : "<none>";
    }

    Content content;
    MemoryStore store;
    FixedClock clock{DateTime::FromCivil({2024, 6, 5, 12, 0, 0})->AddTicks(0), 0};
    std::unique_ptr<Game> game;
};

TEST_F(HudValuesTest, BandShowsTheRunsValuesAndFollowsChanges) {
    const Player& hero = *Player::instance;
    // Heroes are numbered from 1 while the arrays start at 0: hero 1 has slot 0.
    const auto slot = static_cast<std::size_t>(Globals::playerStats.selectedChar - 1);
    EXPECT_EQ(Text("HP"), Helpers::NumberToString(hero.HP));
    // The base value depends on armour too, so the expected text comes from the same function with
    // the hero's armour total.
    EXPECT_EQ(Text("BaseHP"),
              RewardsManager::BaseHPText(Globals::playerStats.HP[slot], hero.ArmorPowerTotal()));
    EXPECT_EQ(Text("Strength"), Helpers::NumberToString(hero.strength));
    EXPECT_EQ(Text("Level"), Helpers::NumberToString(Globals::playerStats.level[slot]));
    EXPECT_EQ(Text("Gold"), Helpers::NumberToString(Globals::playerStats.gold));

    // No time is advanced after these calls, so the band must be updated by the rewards
    // themselves. A negative reward takes HP away, and hero is a reference, so the checks read the
    // new value.
    RewardsManager::instance->RewardHP(-3);
    RewardsManager::instance->RewardGold(120);
    EXPECT_EQ(Text("HP"), Helpers::NumberToString(hero.HP));
    EXPECT_EQ(Text("Gold"), Helpers::NumberToString(Globals::playerStats.gold));
}

TEST_F(HudValuesTest, PickedTreasureFliesToTheBand) {
    const Node* bandGold = game->engine().Find(std::string(kStats) + "Gold");
    ASSERT_NE(bandGold, nullptr);
    ASSERT_FALSE(ObjectLinks::instance->goldIconsText.empty());
    // Pointers are compared, not texts, because a hidden menu text could show the same number. The
    // first entry must be the band's own node.
    EXPECT_EQ(ObjectLinks::instance->goldIconsText.front().get(), bandGold);
    // A node can be active under a hidden parent, so the whole chain above it is checked.
    EXPECT_TRUE(bandGold->ActiveInHierarchy());
}

}  // namespace
}  // namespace ashgrove

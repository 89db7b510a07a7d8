// The combat part of the game scene: managers registered, slots filled, the game-over window
// reachable by taps.
#include <gtest/gtest.h>

#include "app/wiring_combat.h"
#include "combat/fight_manager.h"
#include "combat/game_over_menu.h"
#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "progression/rewards_manager.h"

namespace ashgrove::testing {
namespace {

// Each test gets its own engine, store and freshly wired scene. `manager` points at a behaviour on
// a node of `engine`, so it is valid only as long as that engine.
class WiringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::Reset();
        LoadSave::Install(&store);
        Globals::playerStats.level[0] = 1;
        Globals::playerStats.HP[0] = 40;
        Globals::playerStats.gems = {3};
        Node& scene = engine.Root().AddChild("GameScene");
        manager = &scene.AddBehaviour<GameManager>(engine);
        // A counting step goes into the slot before the wiring, so a test can tell whether
        // WireCombat chains onto it or replaces it.
        manager->slots.initMonsters = [this] { ++earlierSteps; };
        WireCombat(engine, scene, *manager);
    }
    void TearDown() override {
        // Members are destroyed after TearDown, so the store is detached here while it still
        // exists.
        LoadSave::Install(nullptr);
        Globals::Reset();
    }
    void Run(float seconds) {
        // Time advances in fixed frames of 1/60 s, so Run(0.5f) is about 30 frames.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
    }
    MemoryStore store;
    Engine engine;
    GameManager* manager = nullptr;
    int earlierSteps = 0;
};

TEST_F(WiringTest, ManagersAndSlots) {
    EXPECT_NE(MonstersManager::instance, nullptr);
    EXPECT_NE(Player::instance, nullptr);
    EXPECT_NE(FightManager::instance, nullptr);
    EXPECT_NE(GameOverMenu::instance, nullptr);
    EXPECT_NE(RewardsManager::instance, nullptr);
    EXPECT_EQ(MonstersManager::instance->hitInfo.size(), 10u);
    EXPECT_FALSE(RewardsManager::instance->pickTreasureIcons.empty());
    ASSERT_TRUE(manager->slots.initMonsters);
    manager->slots.initMonsters();
    EXPECT_EQ(earlierSteps, 1);  // the step already in the slot still runs
    EXPECT_EQ(Globals::playerStats.monstersRevealed.size(), 10u);
    manager->slots.initHero();
    EXPECT_EQ(Player::instance->HP, 40);
    // Both flags are raised first; otherwise the checks for false would pass even if the slot did
    // nothing.
    FightManager::instance->SetFighting(true);
    FightManager::instance->showingGameOver = true;
    manager->slots.clearFightFlags();
    EXPECT_FALSE(FightManager::instance->fighting());
    EXPECT_FALSE(FightManager::instance->showingGameOver);
}

TEST_F(WiringTest, GameOverWindowAndItsButtons) {
    int hudHidden = 0;
    // This slot is filled after the wiring, so the count of 1 below also shows that the handler
    // reads the slot when it runs and keeps no earlier copy.
    manager->slots.hideHud = [&] { ++hudHidden; };
    Node* panel = engine.Find("GameScene/Combat/GameOver/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    GameOverMenu::instance->Show(0.3f);
    // Half a second of frames outlasts the 0.3 given to Show.
    Run(0.5f);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(panel->Find("AdButton")->ActiveSelf());  // no ad service
    // The red 3 is the gem balance set in SetUp.
    EXPECT_EQ(panel->Find("GemsText")->text()->text, "10 (<color=#F00>3</color>)");
    Button* giveUp = panel->Find("MainMenuButton")->button();
    ASSERT_NE(giveUp, nullptr);
    ASSERT_TRUE(giveUp->onClick);
    giveUp->onClick();
    EXPECT_EQ(hudHidden, 1);
    // The window is checked only after some further frames, not straight after the tap.
    Run(0.2f);
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace ashgrove::testing

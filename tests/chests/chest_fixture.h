#pragma once
// A whole game on the headless backend with the fixture content and the chest window wired,
// standing in the main menu: enough to open the final chest of a run or the daily chest.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "app/game_session.h"
#include "fixtures/whole_game.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "platform/store/memory_store.h"
#include "progression/rewards_manager.h"
#include "progression/treasure.h"
#include "progression/treasure_manager.h"
#include "ui/main_menu.h"
#include "ui/scenes/game_scenes.h"

namespace ashgrove::testing {

class ChestGame : public WholeGame {
  protected:
    void StartGame(std::uint64_t seed = 1) {
        BootToMenu(seed);
        if (HasFatalFailure()) return;
        chests = TreasureManager::instance;
        ASSERT_NE(chests, nullptr);
        RewardsManager::instance->evaluateQuests = [this](int m, const Treasure* t, int amount) {
            questCalls.emplace_back(m, t, amount);
        };
    }

    // A run of `dungeon` whose key has just reached the chest on its last floor.
    void OpenFinalChest(int dungeon) {
        GameManager::instance->StartGame(dungeon);
        Advance(1.5);
        Globals::actualDungeonFloor = Globals::floorsInDungeon();
        AreaManager::instance->PlayDungeon();
        ASSERT_NE(AreaManager::instance->stairsOrChestLocation, nullptr);
        questCalls.clear();
        AreaManager::instance->FinishUnlockingChest(0);
        Advance(1.0);
    }

    void OpenDailyChest() {
        chests->PickDailyRewardChest();
        Advance(1.0);
    }

    // A tap on the chest, then the time for the reward to rise and the buttons to come back.
    void TapChest() {
        ASSERT_EQ(Tap("GameScene/ChestWindow/Chest"), TapResult::ok);
        Advance(1.0);
    }

    int Gems(const Treasure* kind) const {
        return Globals::playerStats.gems[static_cast<std::size_t>(kind->index - 1)];
    }
    int Materials(const Treasure* kind) const {
        return Globals::playerStats.materials[static_cast<std::size_t>(kind->index - 1)];
    }

    TreasureManager* chests = nullptr;
    std::vector<std::tuple<int, const Treasure*, int>> questCalls;
};

}  // namespace ashgrove::testing

/*
 * Gives rule tests the same starting point each time. The content is loaded at the first use and
 * shared by the tests built on RulesTest. SetUp resets the game state, installs that content and
 * seeds the rules generator, and TearDown removes the content and resets the state again. A test
 * then calls Run to set the dungeon position.
 */
#pragma once
// A fresh game state with the small fixture content installed, for the formula tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/content.h"
#include "core/globals.h"
#include "platform/random.h"
#include "progression/treasure_manager_state.h"

namespace ashgrove::testing {

inline Content LoadFixture() {
    ContentResult r = LoadContent(ASHGROVE_FIXTURES "/content");
    if (!r.ok()) {
        std::fprintf(stderr, "fixture content: %s\n", r.error().Message().c_str());
        std::abort();
    }
    return std::move(r.content());
}

inline const Content& FixtureContent() {
    static const Content content = LoadFixture();
    return content;
}

class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::Reset();
        // This flag lives outside Globals, so it is cleared on its own.
        TreasureManagerState::dailyReward = false;
        Content::instance = &FixtureContent();
        Random::Rules().Seed(1);
    }
    void TearDown() override {
        Content::instance = nullptr;
        TreasureManagerState::dailyReward = false;
        Globals::Reset();
    }

    static void Run(int dungeon, int floor, bool infinite = false) {
        Globals::actualDungeon = dungeon;
        Globals::actualDungeonFloor = floor;
        Globals::infiniteDungeon = infinite;
    }
};

}  // namespace ashgrove::testing

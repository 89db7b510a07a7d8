// A run through the real scene: the game manager starts dungeon 1, and taps alone uncover
// tiles, fight and kill monsters, take the key, open the stairs and go down to floor 2.
#include <gtest/gtest.h>

#include "combat/fight_manager.h"
#include "combat/hit_info.h"
#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "fixtures/run_scene.h"
#include "fixtures/shipped_content.h"

namespace ashgrove::testing {
namespace {

using C = Location::Contains;
using S = Location::State;

// Fixture that builds the run scene over the shipped content on a headless backend and plays it by
// tapping. SetUp fills the plain pointers `game` and `area`; after that each Step makes one
// choice, at most one tap and one jump of the clock, so a test is a loop of steps between checks
// of Globals and the area.
class RunTest : public ::testing::Test {
  protected:
    // Globals are reset and the content installed before the scene is built over them. The hero's
    // numbers come after both slots have run, so nothing the slots write can replace them.
    void SetUp() override {
        Globals::Reset();
        Content::instance = &Shipped();
        Random::SeedAll(21);
        game = &BuildRunScene(engine);
        Run(game->slots.initMonsters);
        Run(game->slots.initHero);
        // A hero strong enough that the run cannot end in death.
        Globals::playerStats.HP[0] = 100000;
        Globals::playerStats.strength[0] = 100000;
        Globals::actualMenuArea = &Shipped().menuAreas.front();
        area = AreaManager::instance;
        backend.Advance(1.2);
    }
    void TearDown() override {
        // The nodes go first, while Content::instance still points at the content they were built
        // from.
        engine.Root().DestroyChildren();
        Content::instance = nullptr;
        Globals::Reset();
    }
    // Calling an empty std::function throws, so a slot nobody filled is skipped.
    static void Run(const std::function<void()>& slot) {
        if (slot) slot();
    }
    // Goes through the engine's input rather than calling the tile, so a tap the input refuses
    // counts as no tap.
    bool Tap(Location& t) { return engine.input.TapNode(*t.rt.get()).result == TapResult::ok; }
    // One sensible tap: the open stairs, a shown monster, the key, any covered tile.
    bool Step() {
        Location* pick = nullptr;
        int best = 0;
        for (auto& line : area->hexaTiles) {
            for (auto& tile : line) {
                Location& t = *tile;
                if (!t.AnswersTaps()) continue;
                // Fallback score: shown stairs that are still locked keep this 1 and are tapped
                // only when nothing better is left.
                int score = 1;
                if (t.contains == C::stairsOrChest && area->stairsOrChestUnlocked) score = 5;
                if (t.state == S::shown && t.contains == C::key) score = 4;
                if (t.state == S::shown && t.contains == C::monster) score = 3;
                // Replaces the 5 given above, so a covered tile scores 2 whatever lies under it. A
                // shown monster (3) is thus fought before more tiles are uncovered.
                if (t.state == S::enabled) score = 2;
                if (t.state == S::shown && t.contains != C::monster && t.contains != C::key &&
                    t.contains != C::stairsOrChest) {
                    score = 0;  // treasures and the rest: not needed to go down
                }
                // Strictly greater: a score of 0 is never picked, and among equals the first tile
                // in scan order wins.
                if (score > best) {
                    best = score;
                    pick = &t;
                }
            }
        }
        const bool tapped = pick != nullptr && Tap(*pick);
        // Time passes even without a tap, so taps that are only switched off for a while can come
        // back by the next step.
        backend.Advance(1.5);
        return tapped;
    }

    Engine engine;
    HeadlessBackend backend{engine};
    GameManager* game = nullptr;
    AreaManager* area = nullptr;
};

TEST_F(RunTest, TapsAloneReachTheSecondFloor) {
    ASSERT_NE(area, nullptr);
    game->StartGame(1);
    backend.Advance(1.0);
    ASSERT_EQ(Globals::actualDungeonFloor, 1);
    ASSERT_NE(area->EntryLocation(), nullptr);
    bool sawKill = false, sawKey = false;
    // At most 200 steps, or 300 seconds of game time, so a stuck run fails the checks below
    // instead of looping forever.
    for (int i = 0; i < 200 && Globals::actualDungeonFloor == 1; ++i) {
        const int before = area->monstersInDungeon;
        Step();
        // Both flags are latched during the run because the next floor starts with its own
        // monsters and with keyPicked false again.
        sawKill = sawKill || area->monstersInDungeon < before;
        sawKey = sawKey || area->keyPicked;
    }
    EXPECT_TRUE(sawKill);
    EXPECT_TRUE(sawKey);
    EXPECT_EQ(Globals::actualDungeonFloor, 2);
    EXPECT_FALSE(area->keyPicked);
    EXPECT_GE(area->monstersInDungeon, 1);
    EXPECT_FALSE(FightManager::instance->fighting());
    EXPECT_GT(Globals::playerStats.totalMonstersKilled, 0);

    // Ending the run from the game manager switches the floor off.
    game->FinishGame();
    backend.Advance(1.5);
    EXPECT_FALSE(area->dungeonRoot->ActiveSelf());
    EXPECT_FALSE(area->locationItemsRoot->ActiveInHierarchy());
    EXPECT_FALSE(area->keyHolder->ActiveSelf());
}

TEST_F(RunTest, TileSetDungeonShiftsTheHeroByTheSetsOffset) {
    game->StartGame(3);
    backend.Advance(1.0);
    const TileSet* set = area->TileSetOf(3);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(Globals::ActualTileSet, set);
    const Player& player = *Player::instance;
    const Node* figure = player.playerCharacters[0].get();
    const Node* anchor = player.playerRT.get();
    ASSERT_TRUE(figure != nullptr && anchor != nullptr);
    // Comparing the figure with its anchor cancels out where the hero stands and leaves only the
    // set's offset, scaled to scene units.
    EXPECT_NEAR(figure->WorldPosition().y - anchor->WorldPosition().y,
                set->PlayerInGameOffset.y * kSceneUnit, 0.01f);
}

}  // namespace
}  // namespace ashgrove::testing

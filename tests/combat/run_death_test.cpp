// A frail hero in the real scene: taps lead him to a monster that kills him, the game-over
// window opens, and a tap on its gems button revives him at the price of 10 gems.
#include <gtest/gtest.h>

#include "combat/fight_manager.h"
#include "combat/game_over_menu.h"
#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/store/memory_store.h"
#include "fixtures/run_scene.h"
#include "fixtures/shipped_content.h"

namespace ashgrove::testing {
namespace {

using C = Location::Contains;
using S = Location::State;

// Plays a short run on the real scene, by taps alone, until a monster kills the hero and a tap on
// the gems button revives him. SetUp installs the store and the content, seeds the random numbers,
// builds the scene, and writes the hero's weak stats before initHero. Step picks and taps one
// tile, and time passes only through backend.Advance. TearDown removes the scene before it takes
// the content and the store away, then resets the globals.
class DeathRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::Reset();
        LoadSave::Install(&store);
        Content::instance = &Shipped();
        Random::SeedAll(3);
        game = &BuildRunScene(engine);
        if (game->slots.initMonsters) game->slots.initMonsters();
        Globals::playerStats.level[0] = 1;
        Globals::playerStats.HP[0] = 1;
        Globals::playerStats.strength[0] = 1;
        Globals::playerStats.gems = {25};
        Globals::actualMenuArea = &Shipped().menuAreas.front();
        if (game->slots.initHero) game->slots.initHero();
        area = AreaManager::instance;
        backend.Advance(1.2);
    }
    void TearDown() override {
        engine.Root().DestroyChildren();
        Content::instance = nullptr;
        LoadSave::Install(nullptr);
        Globals::Reset();
    }
    // Taps a shown monster when there is one, else a covered tile.
    bool Step() {
        // A shown monster wins at once, while the first covered tile is only kept as a fallback
        // and the search goes on. With nothing to tap, the step returns false.
        Location* pick = nullptr;
        for (auto& line : area->hexaTiles) {
            for (auto& tile : line) {
                Location& t = *tile;
                if (!t.AnswersTaps()) continue;
                if (t.state == S::shown && t.contains == C::monster) {
                    pick = &t;
                    break;
                }
                if (t.state == S::enabled && pick == nullptr) pick = &t;
            }
            // The break above leaves only the inner loop. Without this check a later row could
            // replace the monster with another one.
            if (pick != nullptr && pick->contains == C::monster && pick->state == S::shown) break;
        }
        if (pick == nullptr) return false;
        engine.input.TapNode(*pick->rt.get());
        backend.Advance(1.5);
        return true;
    }

    MemoryStore store;
    Engine engine;
    // Members are built in order of declaration, so the engine has to stand above the backend that
    // refers to it.
    HeadlessBackend backend{engine};
    GameManager* game = nullptr;
    AreaManager* area = nullptr;
};

TEST_F(DeathRunTest, DiesAndRevivesForGems) {
    ASSERT_NE(area, nullptr);
    game->StartGame(1);
    backend.Advance(1.0);
    Player& hero = *Player::instance;
    // At most 100 taps, so a hero who survives ends in a failed check below and not in an endless
    // loop.
    for (int i = 0; i < 100 && hero.HP > 0; ++i) {
        if (!Step()) break;
    }
    ASSERT_EQ(hero.HP, 0);
    ASSERT_EQ(hero.lifeState, Player::LifeState::dead);
    backend.Advance(1.0);
    EXPECT_FALSE(FightManager::instance->fighting());
    Node* panel = engine.Find("Game/Combat/GameOver/Panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ActiveInHierarchy());
    // 25 gems cover the price of 10, hence the green balance. No ad service is set up, so the ad
    // button stays hidden.
    EXPECT_EQ(panel->Find("GemsText")->text()->text, "10 (<color=#0F0>25</color>)");
    EXPECT_FALSE(panel->Find("AdButton")->ActiveSelf());

    // A real tap on the button, so it must be reachable on screen. On failure the message shows
    // the path of the tap's target, if there is one.
    const TapOutcome tap = engine.input.TapNode(*panel->Find("GemsReviveButton"));
    EXPECT_EQ(tap.result, TapResult::ok) << (tap.target ? tap.target->Path() : "");
    backend.Advance(0.5);
    EXPECT_EQ(hero.lifeState, Player::LifeState::live);
    EXPECT_EQ(hero.HP, hero.initialHP);
    EXPECT_EQ(Globals::playerStats.gems[0], 15);
    // One revival takes the price from 10 to 20 in this scene, a larger step than the 5 used in
    // the window's own tests.
    EXPECT_EQ(GameOverMenu::instance->gemsNeededToRevive(), 20);
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_EQ(Globals::actualDungeonFloor, 1);
}

}  // namespace
}  // namespace ashgrove::testing

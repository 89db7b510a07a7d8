#pragma once
// A whole game on the headless backend with the fixture content, in a run of dungeon 1 whose
// floor has been given a card offer, a wizard or a well on a tile beside the entry; and the
// readability check of a window (button sizes, no overlaps, texts that fit, on the canvas).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_session.h"
#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "dungeon/encounters/well.h"
#include "dungeon/encounters/wizard.h"
#include "dungeon/encounters/card_offer.h"
#include "dungeon/location.h"
#include "fixtures/whole_game.h"
#include "fixtures/window_check.h"
#include "platform/store/memory_store.h"
#include "progression/rewards_manager.h"
#include "progression/treasure.h"
#include "ui/scenes/game_scenes.h"
#include "ui/scenes/menu_widgets.h"

namespace ashgrove::testing {

class OfferGame : public WholeGame {
  protected:
    // The game standing in the main menu, past the title.
    void ShowMenu(std::uint64_t seed = 1) {
        BootToMenu(seed);
        if (HasFatalFailure()) return;
        RewardsManager::instance->evaluateQuests = [this](int m, const Treasure* t, int amount) {
            questCalls.emplace_back(m, t, amount);
        };
    }

    // The main menu, then a run of `dungeon` with its first floor rolled and the entry open.
    void StartRun(std::uint64_t seed = 1, int dungeon = 1) {
        ShowMenu(seed);
        if (::testing::Test::HasFatalFailure()) return;
        GameManager::instance->StartGame(dungeon);
        Advance(2.0);
        ASSERT_NE(AreaManager::instance, nullptr);
        ASSERT_NE(Player::instance, nullptr);
    }

    // A covered tile beside the uncovered ones that holds nothing the floor depends on.
    Location* FreeEnabledTile() const {
        const AreaManager& area = *AreaManager::instance;
        for (int r = 0; r < area.totalRows; ++r) {
            for (int c = 0; c < area.tileColumns; ++c) {
                Location* t = area.Tile(r, c);
                if (t == nullptr || t->state != Location::State::enabled || !t->AnswersTaps()) {
                    continue;
                }
                if (t->contains == Location::Contains::nothing ||
                    t->contains == Location::Contains::treasure ||
                    t->contains == Location::Contains::spell) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    // Puts the encounter on a free tile beside the entry and uncovers it; null when the floor
    // has no such tile.
    Location* PlaceEncounter(SpecialEncounterType type) {
        Location* tile = FreeEnabledTile();
        const SpecialEncounter* encounter = AreaManager::instance->FindSpecialEncounter(type);
        if (tile == nullptr || encounter == nullptr) {
            ADD_FAILURE() << "no free tile or no encounter record";
            return nullptr;
        }
        if (tile->contains != Location::Contains::nothing) {
            tile->Clear(false);  // frees the treasure's or spell's marker, and switches taps off
            tile->SetEventTrigger(true, 0.0f);
        }
        tile->contains = Location::Contains::specialEncounter;
        tile->specialEncounter = encounter;
        EXPECT_EQ(TapTile(*tile), TapResult::ok);
        Advance(0.6);  // an uncovered encounter takes taps after half a second
        EXPECT_TRUE(tile->AnswersTaps());
        return tile;
    }

    static int& Gems(const Treasure* kind) {
        return Globals::playerStats.gems[static_cast<std::size_t>(kind->index - 1)];
    }
    static int& Materials(const Treasure* kind) {
        return Globals::playerStats.materials[static_cast<std::size_t>(kind->index - 1)];
    }
    static int HeroIndex() { return Globals::playerStats.selectedChar - 1; }

    std::vector<std::tuple<int, const Treasure*, int>> questCalls;
};

}  // namespace ashgrove::testing

#pragma once
// A whole game with the shipped content and a recording audio device: runs whose floor gets an
// encounter or spell beside the entry, scripted runs, and the readability check of a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/game_session.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "dungeon/area.h"
#include "dungeon/area_manager.h"
#include "dungeon/dungeon_message.h"
#include "dungeon/location.h"
#include "dungeon/treasure_markers.h"
#include "fixtures/whole_game.h"
#include "fixtures/window_check.h"
#include "online/scripted_ads.h"
#include "platform/audio.h"
#include "platform/store/memory_store.h"
#include "ui/scenes/game_scenes.h"
#include "ui/scenes/menu_widgets.h"

namespace ashgrove::testing {

class EncounterGame : public WholeGame {
  protected:
    using C = Location::Contains;

    EncounterGame() { contentFolder = ASHGROVE_CONTENT; }

    // The main menu, then a run of `dungeon` on `floor` with the entry open.
    void StartRun(int dungeon = 1, int floor = 1, bool infinite = false, std::uint64_t seed = 1) {
        BootToMenu(seed);
        if (HasFatalFailure()) return;
        Globals::infiniteDungeon = infinite;
        GameManager::instance->StartGame(dungeon);
        Advance(2.0);
        ASSERT_NE(AreaManager::instance, nullptr);
        ASSERT_NE(Player::instance, nullptr);
        if (floor != 1) RollFloor(floor);
    }

    // Every area of the content rolls only these contents (monsters only where the floor
    // forces one for the key).
    void OnlyRoll(int nothing, int encounter, int spell,
                  std::vector<Area::SpecialEncountersInArea> encounters,
                  std::vector<Area::SpellsInArea> spells) {
        for (Area& a : content.areas) {
            a.weightNothing = nothing;
            a.weightMonster = 0;
            a.weightTreasure = 0;
            a.weightSpecEncounter = encounter;
            a.weightSpell = spell;
            a.specialEncounterInArea = encounters;
            a.spellsInArea = spells;
        }
    }

    // Runs the commands as `ashgrove script` does; the state of the last `state` command, or
    // null without one. A command that cannot be carried out fails the test.
    nlohmann::json Script(const std::string& text) {
        const auto parsed = ParseScript(text);
        const auto* commands = std::get_if<std::vector<ScriptCommand>>(&parsed);
        if (commands == nullptr) {
            ADD_FAILURE() << "bad script: " << text;
            return nullptr;
        }
        nlohmann::json last;
        for (const ScriptCommand& c : *commands) {
            std::ostringstream out, err;
            if (!ExecuteScriptCommand(*game, clock, c, out, err)) {
                ADD_FAILURE() << err.str() << " in:\n" << text;
                return last;
            }
            if (c.kind == ScriptCommand::Kind::state) last = nlohmann::json::parse(out.str());
        }
        return last;
    }
    nlohmann::json State() { return Script("state\n"); }

    static std::string TileCommand(int row, int column) {
        return "tile " + std::to_string(row) + " " + std::to_string(column) + "\n";
    }
    // The first tile of the state's floor whose contents are `contains`, or null.
    static nlohmann::json TileHolding(const nlohmann::json& state, const std::string& contains) {
        for (const auto& t : state["floor"]["tiles"]) {
            if (t["contains"] == contains) return t;
        }
        return nullptr;
    }
    static nlohmann::json TileAt(const nlohmann::json& state, int row, int column) {
        for (const auto& t : state["floor"]["tiles"]) {
            if (t["row"] == row && t["column"] == column) return t;
        }
        return nullptr;
    }

    // Uncovers, by script taps, a way from the open tiles to the tile at (row, column) and then
    // that tile, through covered tiles that hold no monster and no poison. False when there is
    // no such way.
    bool WalkTo(int row, int column) {
        const nlohmann::json state = State();
        std::map<std::pair<int, int>, nlohmann::json> tiles;
        for (const auto& t : state["floor"]["tiles"]) tiles[{t["row"], t["column"]}] = t;
        auto passable = [&](const nlohmann::json& t) {
            return t["state"] != "shown" && t["locksCount"] == 0 && t["contains"] != "monster" &&
                   t["spell"] != "Poison Cloud";
        };
        std::map<std::pair<int, int>, std::pair<int, int>> from;
        std::deque<std::pair<int, int>> open;
        for (const auto& [at, t] : tiles) {
            if (t["state"] == "shown") {
                from[at] = at;
                open.push_back(at);
            }
        }
        const std::pair<int, int> goal{row, column};
        while (!open.empty() && from.count(goal) == 0) {
            const auto at = open.front();
            open.pop_front();
            for (const auto& [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const std::pair<int, int> next{at.first + dr, at.second + dc};
                const auto found = tiles.find(next);
                if (found == tiles.end() || from.count(next) != 0) continue;
                if (next != goal && !passable(found->second)) continue;
                from[next] = at;
                open.push_back(next);
            }
        }
        if (from.count(goal) == 0) return false;
        std::vector<std::pair<int, int>> way;
        for (auto at = goal; from[at] != at; at = from[at]) way.insert(way.begin(), at);
        std::string script;
        for (const auto& [r, c] : way) script += TileCommand(r, c) + "wait 0.6\n";
        Script(script);
        return true;
    }
    // The title screen to a run of dungeon 1, floor 1; the state once the floor is open.
    nlohmann::json ScriptToFirstFloor(const std::string& adsAnswer = "none") {
        return Script("wait 4\ntap GameScene/TitleScreen/Button\nwait 1.5\nads " + adsAnswer +
                      "\nwait 1\nstart 1\nwait 3\nstate\n");
    }

    // Sets the run on `floor` and rolls it afresh.
    void RollFloor(int floor) {
        Globals::actualDungeonFloor = floor;
        AreaManager::instance->PlayDungeon();
        Advance(0.5);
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
                if (t->contains == C::nothing || t->contains == C::treasure) return t;
            }
        }
        return nullptr;
    }

    // Gives a free covered tile the contents; the tile stays covered.
    Location* Place(C contains) {
        Location* tile = FreeEnabledTile();
        if (tile == nullptr) {
            ADD_FAILURE() << "no free covered tile beside the entry";
            return nullptr;
        }
        tile->Clear(false);  // also switches its taps off
        tile->contains = contains;
        tile->EnableLocation(true);
        return tile;
    }
    Location* PlaceEncounter(SpecialEncounterType type) {
        const SpecialEncounter* encounter = AreaManager::instance->FindSpecialEncounter(type);
        Location* tile = encounter != nullptr ? Place(C::specialEncounter) : nullptr;
        if (tile != nullptr) tile->specialEncounter = encounter;
        return tile;
    }
    // A spell tile as the floor roll leaves it: the spell and a marker for its picture.
    Location* PlaceSpell(const std::string& name) {
        const Spell* spell = AreaManager::instance->FindSpell(name);
        EXPECT_NE(spell, nullptr) << name;
        Location* tile = spell != nullptr ? Place(C::spell) : nullptr;
        if (tile == nullptr) return nullptr;
        TreasureMarker* marker = TreasureMarkers::instance->GetTreasureMarker();
        EXPECT_NE(marker, nullptr);
        if (marker != nullptr) {
            marker->assigned = true;
            tile->locTreasureMarker = marker;
        }
        tile->spell = spell;
        return tile;
    }
    // The tap that uncovers, and the half second until the uncovered tile takes taps.
    void Uncover(Location& tile) {
        EXPECT_EQ(TapTile(tile), TapResult::ok);
        Advance(0.6);
    }
    // A tap on the uncovered tile, then the time for a window to pop in.
    TapResult Resolve(Location& tile) {
        const TapResult r = TapTile(tile);
        Advance(0.5);
        return r;
    }

    void SetAds(ScriptedAds::Answer answer) {
        game->ads().Set(answer);
        Advance(0.2);  // the service starts and loads on the next frames
    }

    // The message is on the line or waits in its queue.
    static bool MessageSeen(const std::string& text) {
        const DungeonMessage* line = DungeonMessage::instance;
        if (line == nullptr) return false;
        const Node* shown = line->messageText.get();
        if (shown != nullptr && shown->text() != nullptr && shown->text()->text == text)
            return true;
        return std::find(line->textsQueue.begin(), line->textsQueue.end(), text) !=
               line->textsQueue.end();
    }
    // The clip names played on any channel, in order.
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> out;
        for (const AudioCall& call : audio.Calls()) {
            if (call.kind == AudioCall::Kind::playOneShot || call.kind == AudioCall::Kind::play) {
                out.push_back(call.clip);
            }
        }
        return out;
    }
    bool Played(const std::string& clip) const {
        const auto clips = PlayedClips();
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }

    static int& HeroHP() {
        return Globals::playerStats
            .HP[static_cast<std::size_t>(Globals::playerStats.selectedChar - 1)];
    }

};

}  // namespace ashgrove::testing

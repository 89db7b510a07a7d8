/*
 * Reads the current floor and the message line into JSON without changing either. FloorStateToJson
 * walks the grid and turns each tile into an object through the helpers, while MessageQueueToJson
 * reports the message in progress apart from those waiting. Absent things are written as null, so
 * the keys stay the same for every tile. TileNode instead gives the scene node of one tile.
 */
#include "dungeon/dungeon_state.h"

#include "combat/monsters_manager.h"
#include "dungeon/area_manager.h"
#include "dungeon/dungeon_message.h"
#include "dungeon/spell.h"
#include "progression/treasure.h"

namespace ashgrove {
namespace {

using Json = nlohmann::json;

Json TileStateToJson(const Location& t) {
    Json tile = {{"row", t.row},
                 {"column", t.column},
                 {"state", Location::StateName(t.state)},
                 {"contains", Location::ContainsName(t.contains)},
                 {"locksCount", t.locksCount},
                 {"taps", t.AnswersTaps()}};
    const MonsterLocation& slot = t.monsterLocation;
    if (slot.monster != nullptr) {
        // Index and boss flag come from the monster the slot points to; strength, hit points and
        // the conditions come from the slot itself.
        tile["monster"] = {{"index", slot.monster->monsterIndex},
                           {"strength", slot.monsterStrength},
                           {"hp", slot.monsterHP},
                           {"initialHP", slot.monsterInitialHP},
                           {"hitCount", slot.hitCount},
                           {"holdsKey", slot.holdsKey},
                           {"stunnedFor", slot.stunnedFor()},
                           {"poisoned", slot.poisoned()},
                           {"boss", slot.monster->boss}};
    } else {
        tile["monster"] = nullptr;
    }
    // Both branches are wrapped in Json because the conditional needs one common type.
    tile["treasure"] = t.treasure != nullptr ? Json(t.treasure->id) : Json(nullptr);
    tile["spell"] = t.spell != nullptr ? Json(t.spell->spellName) : Json(nullptr);
    tile["encounter"] = t.specialEncounter != nullptr
                            ? Json(static_cast<int>(t.specialEncounter->type))
                            : Json(nullptr);
    return tile;
}

Json Position(const Location* t) {
    return t != nullptr ? Json::array({t->row, t->column}) : Json(nullptr);
}

}  // namespace

Json FloorStateToJson(const AreaManager& manager) {
    Json tiles = Json::array();
    for (int r = 0; r < manager.totalRows; ++r) {
        for (int c = 0; c < manager.tileColumns; ++c) {
            // Places without a tile are left out, so a position in the array does not give the
            // place: a 2 by 3 grid with nothing at row 0, column 1 yields five entries, the second
            // being column 2. Readers must use each entry's own row and column.
            if (const Location* t = manager.Tile(r, c)) tiles.push_back(TileStateToJson(*t));
        }
    }
    return {{"keyFound", manager.keyFound},
            {"keyPicked", manager.keyPicked},
            {"stairsOrChestUnlocked", manager.stairsOrChestUnlocked},
            {"monstersInDungeon", manager.monstersInDungeon},
            {"entry", Position(manager.EntryLocation())},
            {"stairs", Position(manager.stairsOrChestLocation)},
            {"tiles", std::move(tiles)}};
}

Json MessageQueueToJson(const DungeonMessage& message) {
    Json queued = Json::array();
    // One index serves all the queues, which relies on Show and StartNext keeping them equally
    // long. The message in progress has already been taken out and is not listed.
    for (std::size_t i = 0; i < message.textsQueue.size(); ++i) {
        queued.push_back({{"text", message.textsQueue[i]},
                          {"amount", message.rewardGoldQueue[i]},
                          {"payGold", static_cast<bool>(message.doReward[i])}});
    }
    const Node* text = message.messageText.get();
    return {{"ready", message.ready},
            {"showing", message.ready || text == nullptr || text->text() == nullptr
                            ? Json(nullptr)
                            : Json(text->text()->text)},
            {"queued", std::move(queued)}};
}

// Gives nullptr both for a place without a tile and for a tile whose node reference is empty.
Node* TileNode(const AreaManager& manager, int row, int column) {
    const Location* t = manager.Tile(row, column);
    return t != nullptr ? t->rt.get() : nullptr;
}

}  // namespace ashgrove

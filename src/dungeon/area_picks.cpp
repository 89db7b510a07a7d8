/*
 * Turns the weighted lists of an area into single choices of treasure, spell, encounter, monster
 * or picture. Each pick filters or maps its entries where it must, lets one walk over the weights
 * choose a position, and translates that position back into the caller's data. Content draws from
 * the rules stream and pictures from the cosmetic one, so a change in looks never shifts the
 * outcome of the rules. MonsterPicks and FloorPictures store the running sums once for repeated
 * picks and must keep order, bound and number of draws equal to the single picks. Dungeon, floor
 * and season are read from Globals.
 */
#include "dungeon/area_picks.h"

#include <climits>
#include <cstdint>

#include "combat/monster.h"
#include "combat/monsters_manager.h"
#include "core/globals.h"
#include "platform/random.h"

namespace ashgrove {
namespace {

// The walk over the weights: the first entry whose running sum passes the draw.
template <class List, class WeightOf>
std::optional<int> WeightedPick(const List& list, WeightOf weightOf,
                                RandomStream& stream = Random::Rules()) {
    // Summed in 64 bits, because several large int weights together can pass INT_MAX.
    std::int64_t total = 0;
    for (const auto& entry : list) {
        const int w = weightOf(entry);
        if (w > 0) total += w;
    }
    // Leaves before the draw, so a list without weight takes nothing from the stream and later
    // draws stay the same.
    if (total <= 0) return std::nullopt;
    // The bound is cut to what Range can take. With weights 2,000,000,000 and 1,000,000,000 the
    // draw stays below 2,147,483,647, so the second entry keeps only the part of its share under
    // that bound.
    const int sum = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    const int a = stream.Range(0, sum);
    std::int64_t running = 0;
    int index = 0;
    for (const auto& entry : list) {
        const int w = weightOf(entry);
        if (w > 0) {
            running += w;
            // Weights 5, 0, 3 give a bound of 8: draws 0 to 4 pick index 0 and draws 5 to 7 pick
            // index 2. The comparison must stay strict, or draw 5 would still fall to the first
            // entry.
            if (a < running) return index;
        }
        // Entries without weight are counted too, so the result is a position in the caller's
        // list.
        ++index;
    }
    return std::nullopt;
}

// Seasons 1, 3 and 4 have their own case; 2 and any value outside the range share the summer list.
// The reference points into the area.
const std::vector<Area::LocationConfig>& SeasonList(const Area& area) {
    switch (Globals::SeasonIndex) {
        case 1:
            return area.tilesSpring;
        case 3:
            return area.tilesAutumn;
        case 4:
            return area.tilesWinter;
        default:
            return area.tilesSummer;
    }
}

// With 10 floors, teleport2floors is allowed up to floor 7 and teleportToBottom up to floor 9. An
// infinite dungeon has no bottom to go to, so only that one is refused there. Other types pass on
// every floor.
bool TeleportAllowed(SpecialEncounterType type) {
    const int floor = Globals::actualDungeonFloor;
    const int floors = Globals::floorsInDungeon();
    if (Globals::infiniteDungeon) return type != SpecialEncounterType::teleportToBottom;
    if (type == SpecialEncounterType::teleport2floors) return floor < floors - 2;
    if (type == SpecialEncounterType::teleportToBottom) return floor < floors;
    return true;
}

}  // namespace

std::optional<int> AreaPicks::PickIndex(const std::vector<int>& weights) {
    return WeightedPick(weights, [](int w) { return w; });
}

std::optional<int> AreaPicks::FindIndexByWeight(const std::vector<Area::LocationConfig>& _list,
                                                RandomStream& stream) {
    return WeightedPick(
        _list, [](const Area::LocationConfig& e) { return e.weight; }, stream);
}

const Treasure* AreaPicks::FindTreasureByWeight(const std::vector<Area::TreasuresInArea>& _array) {
    const auto i = WeightedPick(_array, [](const Area::TreasuresInArea& e) { return e.weight; });
    return i ? _array[static_cast<std::size_t>(*i)].treasure : nullptr;
}

const Treasure* AreaPicks::FindTreasureByWeightForShop(
    const std::vector<Area::TreasuresInArea>& _array) {
    // Only two weights are left: 50, 100 and 300 become 10, 10 and 40, so the last is picked in 40
    // of 60 draws. An entry of weight 0 also gets 10, so no entry is shut out and only an empty
    // list gives no pick.
    const auto i = WeightedPick(
        _array, [](const Area::TreasuresInArea& e) { return e.weight <= 100 ? 10 : 40; });
    return i ? _array[static_cast<std::size_t>(*i)].treasure : nullptr;
}

const Area::SpellsInArea* AreaPicks::FindSpellByWeight(
    const std::vector<Area::SpellsInArea>& _array) {
    const auto i = WeightedPick(_array, [](const Area::SpellsInArea& e) { return e.weight; });
    // The result points into the caller's vector and holds only until that vector changes or goes
    // away.
    return i ? &_array[static_cast<std::size_t>(*i)] : nullptr;
}

SpecialEncounterType AreaPicks::FindSpecialEncounterByWeight(
    const std::vector<Area::SpecialEncountersInArea>& _array, bool _questSlotFree) {
    // Filtered before the draw, so an entry that is not eligible takes no share of the sum.
    std::vector<const Area::SpecialEncountersInArea*> eligible;
    for (const auto& e : _array) {
        if (Globals::actualDungeon < e.minDungNo) continue;
        if (e.specialEncounter == SpecialEncounterType::quest && !_questSlotFree) continue;
        eligible.push_back(&e);
    }
    const auto i = WeightedPick(eligible, [](const auto* e) { return e->weight; });
    if (!i) return SpecialEncounterType::none;
    // The position counts within the filtered list, not within `_array`.
    const SpecialEncounterType type = eligible[static_cast<std::size_t>(*i)]->specialEncounter;
    // The floor rule comes after the draw, and a refused teleport is not drawn again. If
    // teleportToBottom weighs 20 of 100 on the last floor, those 20 draws give no encounter and
    // the other types keep their 80.
    return TeleportAllowed(type) ? type : SpecialEncounterType::none;
}

const Monster* AreaPicks::FindMonsterTemplate(const std::vector<Monster>& _base,
                                              const TileSet* _tileSet, bool _inclTileSets) {
    // Reused between picks: a floor asks for a template per monster.
    static thread_local std::vector<const Monster*> eligible;
    // Clearing drops the pointers of the previous call but keeps the capacity.
    eligible.clear();
    for (const auto& m : _base) {
        if (m.minDungeon <= Globals::actualDungeon) eligible.push_back(&m);
    }
    if (_inclTileSets && _tileSet != nullptr) {
        for (const auto& m : _tileSet->MonsterTemplates) {
            if (m.minDungeon <= Globals::actualDungeon) eligible.push_back(&m);
        }
    }
    const auto i = WeightedPick(eligible, [](const Monster* m) { return m->weight; });
    if (i) return eligible[static_cast<std::size_t>(*i)];
    // The fallback ignores minDungeon, so a caller with base templates still gets a monster when
    // no template is eligible.
    return _base.empty() ? nullptr : &_base.front();
}

MonsterPicks::MonsterPicks(const std::vector<Monster>& base, const TileSet* tileSet)
    : fallback_(base.empty() ? nullptr : &base.front()) {
    // The same eligible templates, in the same order, and the same sums as FindMonsterTemplate.
    std::int64_t total = 0;
    auto add = [&](const std::vector<Monster>& list) {
        for (const Monster& m : list) {
            // The current dungeon is read here once; a later change of it does not reach an
            // existing object. Leaving out weightless templates changes no result, since no draw
            // can land on them.
            if (m.minDungeon > Globals::actualDungeon || m.weight <= 0) continue;
            // Both lists add to the same total, so the tile set's steps continue where the base
            // list ended.
            total += m.weight;
            steps_.push_back({total, &m});
        }
    };
    steps_.reserve(base.size() + (tileSet != nullptr ? tileSet->MonsterTemplates.size() : 0));
    add(base);
    if (tileSet != nullptr) add(tileSet->MonsterTemplates);
    sum_ = total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

const Monster* MonsterPicks::Pick() const {
    // No draw is made here either, which keeps the rules stream in step with FindMonsterTemplate.
    if (sum_ <= 0) return fallback_;
    const int a = Random::Rules().Range(0, sum_);
    for (const Step& step : steps_) {
        if (a < step.running) return step.monster;
    }
    return fallback_;
}

MonsterInstance* AreaPicks::FindMonsterByWeight(bool _dungeon, bool _boss, bool _inclTileSets) {
    (void)_dungeon;
    (void)_boss;
    MonstersManager* pool = MonstersManager::instance;
    if (pool == nullptr) return nullptr;
    const Monster* tmpl =
        FindMonsterTemplate(pool->monsterTemplates, Globals::ActualTileSet, _inclTileSets);
    return tmpl != nullptr ? &pool->GetMonsterInstance(*tmpl) : nullptr;
}

// The first match wins, so a base template hides one of the tile set with the same index. Weight
// and minDungeon play no part.
const Monster* AreaPicks::FindMonsterByIndex(const std::vector<Monster>& _base,
                                             const TileSet* _tileSet, int _index) {
    for (const auto& m : _base) {
        if (m.monsterIndex == _index) return &m;
    }
    if (_tileSet == nullptr) return nullptr;
    for (const auto& m : _tileSet->MonsterTemplates) {
        if (m.monsterIndex == _index) return &m;
    }
    return nullptr;
}

const std::string* AreaPicks::PickSprite(int _arrayIndex, const Area& _area,
                                         const std::vector<Area::LocationConfig>* _spriteArray) {
    // A given list is always picked by weight; `_arrayIndex` is then not read.
    if (_spriteArray != nullptr) {
        const auto i = FindIndexByWeight(*_spriteArray, Random::Cosmetic());
        return i ? &(*_spriteArray)[static_cast<std::size_t>(*i)].locationSprite : nullptr;
    }
    const auto& season = SeasonList(_area);
    if (_arrayIndex == -1) {
        const auto i = FindIndexByWeight(season, Random::Cosmetic());
        return i ? &season[static_cast<std::size_t>(*i)].locationSprite : nullptr;
    }
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one.
    if (_arrayIndex < 0 || static_cast<std::size_t>(_arrayIndex) >= season.size()) return nullptr;
    return &season[static_cast<std::size_t>(_arrayIndex)].locationSprite;
}

namespace {

// The list PickDungeonSprite and PickSprite take for a weighted pick.
const std::vector<Area::LocationConfig>& DungeonList(const Area& area, bool hiddenOrFloor,
                                                     const TileSet* tileSet) {
    if (tileSet != nullptr) return hiddenOrFloor ? tileSet->TilesHidden : tileSet->TilesFloor;
    return hiddenOrFloor ? SeasonList(area) : area.basicSpritesDungeon;
}

}  // namespace

// The season is read when the tables are built, so a change of season needs a new object.
FloorPictures::FloorPictures(const Area& area, const TileSet* tileSet)
    : floor_(DungeonList(area, false, tileSet)), covered_(DungeonList(area, true, tileSet)) {}

FloorPictures::Table::Table(const std::vector<Area::LocationConfig>& list) : list_(&list) {
    // The same sums as WeightedPick: negative weights count as nothing, the bound is capped.
    steps_.reserve(list.size());
    std::int64_t total = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].weight <= 0) continue;
        total += list[i].weight;
        // The place in the list is stored with the sum, because skipped entries make the steps
        // shorter than the list.
        steps_.push_back({total, i});
    }
    sum_ = total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

const std::string* FloorPictures::Table::Pick() const {
    if (sum_ <= 0) return nullptr;
    const int a = Random::Cosmetic().Range(0, sum_);
    for (const Step& step : steps_) {
        if (a < step.running) return &(*list_)[step.entry].locationSprite;
    }
    return nullptr;
}

const std::string* AreaPicks::PickDungeonSprite(
    int _arrayIndex, const Area& _area, const std::vector<Area::LocationConfig>* _spriteArray,
    bool _hiddenOrFloor, const TileSet* _tileSet) {
    // A tile set overrides even a list the caller passed, and with it the index.
    if (_tileSet != nullptr) {
        _spriteArray = _hiddenOrFloor ? &_tileSet->TilesHidden : &_tileSet->TilesFloor;
    }
    return PickSprite(_arrayIndex, _area, _spriteArray);
}

std::string AreaPicks::GetSprite(int _arrayIndex, const Area& _area,
                                 const std::vector<Area::LocationConfig>* _spriteArray) {
    const std::string* sprite = PickSprite(_arrayIndex, _area, _spriteArray);
    return sprite != nullptr ? *sprite : std::string();
}

std::string AreaPicks::GetDungeonSprite(int _arrayIndex, const Area& _area,
                                        const std::vector<Area::LocationConfig>* _spriteArray,
                                        bool _hiddenOrFloor, const TileSet* _tileSet) {
    const std::string* sprite =
        PickDungeonSprite(_arrayIndex, _area, _spriteArray, _hiddenOrFloor, _tileSet);
    return sprite != nullptr ? *sprite : std::string();
}

}  // namespace ashgrove

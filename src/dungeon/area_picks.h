#pragma once
// The weighted picks of an Area that every random choice of content uses: sum the weights,
// draw one whole number below the sum from the rules stream, take the first entry whose running
// sum passes it. An empty list or a total weight of 0 has no valid draw and gives none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dungeon/area.h"
#include "platform/random.h"

namespace ashgrove {

struct Monster;
struct MonsterInstance;
struct TileSet;

class AreaPicks {
  public:
    // The index picked from a list of weights; nullopt for no entries or total weight <= 0.
    // Negative weights count as 0.
    static std::optional<int> PickIndex(const std::vector<int>& weights);

    static std::optional<int> FindIndexByWeight(const std::vector<Area::LocationConfig>& _list,
                                                RandomStream& stream = Random::Rules());
    static const Treasure* FindTreasureByWeight(const std::vector<Area::TreasuresInArea>& _array);
    // Each entry weighs 10 up to weight 100 and 40 from 101.
    static const Treasure* FindTreasureByWeightForShop(
        const std::vector<Area::TreasuresInArea>& _array);
    static const Area::SpellsInArea* FindSpellByWeight(
        const std::vector<Area::SpellsInArea>& _array);
    // Only entries with actualDungeon >= minDungNo, and no quest unless `_questSlotFree`;
    // then the floor rule for the teleports (none on floors where they cannot be used).
    static SpecialEncounterType FindSpecialEncounterByWeight(
        const std::vector<Area::SpecialEncountersInArea>& _array, bool _questSlotFree);
    // The template for a new monster: base templates with minDungeon <= actualDungeon, then the
    // tile set's (when `_inclTileSets` and it is given). With none eligible, the first base
    // template; nullptr only for an empty base list. Turning it into a pool instance is the
    // monster pool's job.
    static const Monster* FindMonsterTemplate(const std::vector<Monster>& _base,
                                              const TileSet* _tileSet, bool _inclTileSets);
    // The template pick over the monster pool's base list and Globals::ActualTileSet, turned
    // into a free pool instance; the first two arguments do not enter the pick. nullptr
    // without a pool or templates.
    static MonsterInstance* FindMonsterByWeight(bool _dungeon, bool _boss, bool _inclTileSets);
    static const Monster* FindMonsterByIndex(const std::vector<Monster>& _base,
                                             const TileSet* _tileSet, int _index);

    // A picture from the list (weighted), or, with no list, from the area's season list: index
    // -1 weighted, else the element at the index. "" when nothing can be chosen. Pictures only
    // change the looks, so they draw from the cosmetic stream.
    static std::string GetSprite(int _arrayIndex, const Area& _area,
                                 const std::vector<Area::LocationConfig>* _spriteArray);
    // GetSprite, the list replaced by the covered (hidden) or floor pictures of `_tileSet`, the
    // tile set of the current dungeon (nullptr when it uses the area's pictures).
    static std::string GetDungeonSprite(int _arrayIndex, const Area& _area,
                                        const std::vector<Area::LocationConfig>* _spriteArray,
                                        bool _hiddenOrFloor, const TileSet* _tileSet);
    // The same picks without a copy: the picture inside the list, or nullptr for "". The
    // pointer stays valid while the area and the tile set do.
    static const std::string* PickSprite(int _arrayIndex, const Area& _area,
                                         const std::vector<Area::LocationConfig>* _spriteArray);
    static const std::string* PickDungeonSprite(
        int _arrayIndex, const Area& _area, const std::vector<Area::LocationConfig>* _spriteArray,
        bool _hiddenOrFloor, const TileSet* _tileSet);
};

// The two picture lists of one floor roll, the floor pictures and the covered ones (of the
// dungeon's tile set, else of the area and its season), with their weights summed once: every
// tile of the floor draws from both. It points into the area and the tile set, so it lives only
// for the roll.
class FloorPictures {
  public:
    FloorPictures(const Area& area, const TileSet* tileSet);
    // The picks of PickDungeonSprite(-1, area, &area.basicSpritesDungeon, false, tileSet) and
    // of PickDungeonSprite(-1, area, nullptr, true, tileSet): the same pictures from the same
    // draws.
    const std::string* Floor() const { return floor_.Pick(); }
    const std::string* Covered() const { return covered_.Pick(); }

  private:
    class Table {
      public:
        explicit Table(const std::vector<Area::LocationConfig>& list);
        const std::string* Pick() const;

      private:
        struct Step {
            std::int64_t running;  // the running sum after a weighing entry
            std::size_t entry;     // that entry's place in the list
        };
        const std::vector<Area::LocationConfig>* list_;
        std::vector<Step> steps_;
        int sum_ = 0;  // the draw's bound; 0: nothing to draw
    };
    Table floor_;
    Table covered_;
};

// The monster templates one floor roll may place (the base templates from their dungeon on,
// then the tile set's), weighed once: each monster of the roll is picked from them with the very
// draw of FindMonsterTemplate(base, tileSet, true). It points into the templates, so it lives
// only for the roll.
class MonsterPicks {
  public:
    MonsterPicks(const std::vector<Monster>& base, const TileSet* tileSet);
    const Monster* Pick() const;

  private:
    struct Step {
        std::int64_t running;  // the running sum after a weighing template
        const Monster* monster;
    };
    std::vector<Step> steps_;
    int sum_ = 0;                         // the draw's bound; 0: nothing to draw
    const Monster* fallback_ = nullptr;  // the first base template, when none weighs anything
};

}  // namespace ashgrove

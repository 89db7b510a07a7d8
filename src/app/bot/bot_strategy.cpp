#include "app/bot/bot_strategy.h"

#include <algorithm>

#include "combat/monster_location.h"
#include "combat/player.h"
#include "dungeon/area_manager.h"
#include "dungeon/spell.h"
#include "progression/treasure.h"

namespace ashgrove {
namespace {

using Contains = Location::Contains;
using State = Location::State;

// What TileView::monster tells of an uncovered tile.
inline bool LivingMonsterOn(const Location& t) {
    return t.monsterLocation.monster != nullptr && t.monsterLocation.monsterHP > 0;
}

// The view of the tile, into a view `v` fresh from its default: a covered tile's contents are
// left at their defaults. `taps`: the tile's AnswersTaps, already asked by the caller.
inline void FillView(const Location& t, bool taps, TileView& v) {
    v.row = t.row;
    v.column = t.column;
    v.state = t.state;
    v.taps = taps;
    if (t.state != State::shown) return;
    v.contains = t.contains;
    if (t.treasure != nullptr) {
        v.hasTreasure = true;
        v.treasure = t.treasure->treasureType;
    }
    if (t.specialEncounter != nullptr) v.encounter = t.specialEncounter->type;
    const MonsterLocation& slot = t.monsterLocation;
    v.monster = LivingMonsterOn(t);
    v.monsterHP = slot.monsterHP;
    v.monsterStrength = slot.monsterStrength;
}

inline TileView ReadTile(const Location& t, bool taps) {
    TileView v;
    FillView(t, taps, v);
    return v;
}

// Each tile of the floor's grid in grid order.
template <class Visit>
void ForEachTile(const AreaManager& area, Visit&& visit) {
    const std::size_t rows = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(area.totalRows, 0)), area.hexaTiles.size());
    const auto columns = static_cast<std::size_t>(std::max(area.tileColumns, 0));
    for (std::size_t r = 0; r < rows; ++r) {
        const auto& line = area.hexaTiles[r];
        const auto* cell = line.data();
        const auto* end = cell + std::min(columns, line.size());
        for (; cell != end; ++cell) {
            if (const Location* t = cell->get()) visit(*t);
        }
    }
}

// The next place of a view filled in place, so that a view kept from frame to frame allocates
// nothing.
TileView& Place(FloorView& floor, std::size_t index) {
    return index == floor.tiles.size() ? floor.tiles.emplace_back() : floor.tiles[index];
}

// The floor's tiles in grid order into `floor`; with `kOnlyTappable` the tiles that take no
// taps are left out.
template <bool kOnlyTappable>
void ReadTiles(const AreaManager& area, FloorView& floor) {
    floor.keyPicked = area.keyPicked;
    floor.stairsOrChestUnlocked = area.stairsOrChestUnlocked;
    std::size_t count = 0;
    ForEachTile(area, [&](const Location& t) {
        const bool taps = t.AnswersTaps();
        if (kOnlyTappable && !taps) return;
        Place(floor, count++) = ReadTile(t, taps);
    });
    floor.tiles.resize(count);
}

int BlowsNeeded(const HeroView& hero, const TileView& monster) {
    const int blow = hero.strength > 0 ? hero.strength : 1;
    return (monster.monsterHP + blow - 1) / blow;
}

int WorstLoss(const HeroView& hero, const TileView& monster) {
    return BlowsNeeded(hero, monster) * monster.monsterStrength;
}

bool Hurt(const HeroView& hero) {
    // Below seven tenths: a potion is not wasted on a nearly full bar.
    return hero.HP * 10 < hero.initialHP * 7;
}

bool IsHealth(const TileView& t) {
    return t.hasTreasure && t.treasure == TreasureType::health;
}

bool IsPickable(const TileView& t) {
    return t.state == State::shown && t.taps && !t.monster;
}

// An encounter worth opening now: every one the bot answers, the fountain only when hurt.
bool WorthOpening(const TileView& t, bool hurt) {
    if (t.contains == Contains::watchAd) return true;
    if (t.contains != Contains::specialEncounter) return false;
    switch (t.encounter) {
        case SpecialEncounterType::specialOffer:
        case SpecialEncounterType::wizard:
        case SpecialEncounterType::well:
        case SpecialEncounterType::teleport2floors:
        case SpecialEncounterType::teleportToBottom:
            return true;
        case SpecialEncounterType::fountain:
            return hurt;
        case SpecialEncounterType::none:
        case SpecialEncounterType::quest:
            return false;
    }
    return false;
}

}  // namespace

FloorView ReadFloorView(const AreaManager& area) {
    FloorView floor;
    ReadFloorView(area, floor);
    return floor;
}

void ReadFloorView(const AreaManager& area, FloorView& floor) {
    ReadTiles<false>(area, floor);
}

void ReadTappableTiles(const AreaManager& area, FloorView& floor) {
    ReadTiles<true>(area, floor);
}

void ReadChoiceTiles(const AreaManager& area, const TappedTiles& tapped, FloorView& floor) {
    ChoiceReader().Read(area, tapped, floor);
}

namespace {
// The switch of the entry that ends a reader's list: always on, it stops the walk over the
// tiles whose switch is off.
constexpr bool kEndOfTiles = true;

// The first entry from `at` on whose tap handler switch is on; the list ends with one. Four at
// a time, as most tiles' switches are off at most looks: the walk over them is nearly all the
// look costs.
template <class Entry>
const Entry* NextSwitchedOn(const Entry* at) {
    for (;; at += 4) {
        if (*at[0].trigger) return at;
        if (*at[1].trigger) return at + 1;
        if (*at[2].trigger) return at + 2;
        if (*at[3].trigger) return at + 3;
    }
}
}  // namespace

void ChoiceReader::Gather(const AreaManager& area) {
    area_ = &area;
    grid_ = area.hexaTiles.data();
    tiles_.clear();
    ForEachTile(area, [this](const Location& t) {
        tiles_.push_back({&t.eventTrigger, &t, t.buttonImage.get(), t.rt.get(),
                          TappedTiles::CellOf(t.row, t.column)});
    });
    firstTile_ = tiles_.empty() ? NodeRef() : tiles_.front().tile->rt;
    nodes_.assign(tiles_.size(), nullptr);
    tiles_.push_back({&kEndOfTiles, nullptr, nullptr, nullptr, 0});
}

void ChoiceReader::Read(const AreaManager& area, const TappedTiles& tapped, FloorView& floor) {
    if (&area != area_ || area.hexaTiles.data() != grid_ || !firstTile_) Gather(area);
    floor.keyPicked = area.keyPicked;
    floor.stairsOrChestUnlocked = area.stairsOrChestUnlocked;
    floor.tiles.clear();
    std::size_t count = 0;
    bool covered = false;
    const Tile* const end = &tiles_.back();
    for (const Tile* at = tiles_.data();; ++at) {
        // Cheapest first, as most tiles take no taps: the tap handler's switch (one half of
        // AnswersTaps), with no test for the end of the list, whose last entry's switch is on;
        // then the state (the choice passes over hidden and locked tiles and takes the first
        // covered one), then the tap target on the tile's picture.
        at = NextSwitchedOn(at);
        if (at == end) break;
        const Location* t = at->tile;
        if (t->state == State::enabled ? covered : t->state != State::shown) continue;
        const Image* image = at->picture ? at->picture->image() : nullptr;
        if (!image || !image->raycastTarget) continue;
        // A tile tapped already in the state it shows is left out before it is read, and the
        // others are read where they go.
        const bool monster = t->state == State::shown && LivingMonsterOn(*t);
        if (tapped.Has(at->cell, t->state, monster)) continue;
        FillView(*t, true, floor.tiles.emplace_back());
        nodes_[count++] = at->node;
        covered = covered || t->state == State::enabled;
    }
}

HeroView ReadHeroView() {
    HeroView hero;
    if (const Player* p = Player::instance) {
        hero.HP = p->HP;
        hero.initialHP = p->initialHP;
        hero.strength = p->strength;
    }
    return hero;
}

bool CanBeat(const HeroView& hero, const TileView& monster) {
    return hero.HP > WorstLoss(hero, monster);
}

std::optional<TileView> ChooseTile(const FloorView& floor, const HeroView& hero) {
    const TileView* chosen = ChooseTileIn(floor, hero);
    return chosen ? std::optional<TileView>(*chosen) : std::nullopt;
}

const TileView* ChooseTileIn(const FloorView& floor, const HeroView& hero) {
    const TileView* stairs = nullptr;
    const TileView* key = nullptr;
    const TileView* treasure = nullptr;
    const TileView* potion = nullptr;
    const TileView* beatable = nullptr;
    const TileView* covered = nullptr;
    const TileView* weakest = nullptr;
    const TileView* encounter = nullptr;
    const bool hurt = Hurt(hero);
    for (const TileView& t : floor.tiles) {
        if (!t.taps) continue;
        if (t.state == State::enabled) {
            if (!covered) covered = &t;
            continue;
        }
        if (t.state != State::shown) continue;
        if (t.monster) {
            if (CanBeat(hero, t) &&
                (!beatable || WorstLoss(hero, t) < WorstLoss(hero, *beatable))) {
                beatable = &t;
            }
            if (!weakest || WorstLoss(hero, t) < WorstLoss(hero, *weakest)) weakest = &t;
            continue;
        }
        if (!IsPickable(t)) continue;
        if (t.contains == Contains::stairsOrChest && floor.keyPicked &&
            floor.stairsOrChestUnlocked) {
            stairs = &t;
        } else if (t.contains == Contains::key) {
            key = &t;
        } else if (IsHealth(t)) {
            if (!potion) potion = &t;
        } else if (t.hasTreasure && !treasure) {
            treasure = &t;
        } else if (!encounter && WorthOpening(t, hurt)) {
            encounter = &t;
        }
    }
    // In the order of the choice.
    if (stairs) return stairs;
    if (key) return key;
    if (treasure) return treasure;
    if (hurt && potion) return potion;
    if (encounter) return encounter;
    if (beatable) return beatable;
    if (covered) return covered;
    if (potion) return potion;
    return weakest;
}

bool HealthyEnoughForTheWell(const HeroView& hero) {
    return hero.HP * 10 >= hero.initialHP * 8;
}

const std::vector<WindowAnswer>& EncounterAnswers(const HeroView& hero) {
    // A card is taken (the first one; they take taps 0.3 s after the window opens, and after a
    // pick only the close button does); the wizard is paid when his button takes the tap, which
    // it does only while the gems cover his price; teleports are accepted; the imp's video is
    // not watched, as no ad is scripted to succeed for the bot.
    static const std::vector<WindowAnswer> healthy = {
        {"SpecialOfferWindow", "GameScene/SpecialOfferWindow/Panel/Card1",
         "GameScene/SpecialOfferWindow/Panel/Close"},
        {"WizardWindow", "GameScene/WizardWindow/Panel/Upgrade",
         "GameScene/WizardWindow/Panel/Close"},
        {"WellWindow", "GameScene/WellWindow/Panel/Yes", nullptr},
        {"TeleportWindow", "GameScene/TeleportWindow/Panel/Accept", nullptr},
        {"ImpWatchAdWindow", "GameScene/ImpWatchAdWindow/Panel/Close", nullptr},
    };
    static const std::vector<WindowAnswer> weak = [] {
        std::vector<WindowAnswer> answers = healthy;
        answers[2].first = "GameScene/WellWindow/Panel/No";
        return answers;
    }();
    return HealthyEnoughForTheWell(hero) ? healthy : weak;
}

}  // namespace ashgrove

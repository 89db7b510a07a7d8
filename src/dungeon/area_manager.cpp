/*
 * Builds the tile grid once, rolls a fresh floor onto the same tiles for each PlayDungeon, and
 * resolves taps on them. Init has to fill the grid before a floor can be rolled. A roll clears the
 * tiles, sets entry and stairs, fills the rest by weight, guarantees a monster, picks the key
 * holder, draws the pictures and finally uncovers the entry. After that, EvaluateSelectedLocation
 * moves a tile from hidden to enabled to shown, and then acts on what it contains. The monster
 * count ties the roll to the key holder, and the floor serial tells timed steps whether their
 * floor is still the current one.
 */
#include "dungeon/area_manager.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "combat/fight_manager.h"
#include "combat/monsters_manager.h"
#include "core/globals.h"
#include "dungeon/area.h"
#include "dungeon/area_picks.h"
#include "dungeon/in_game_menu.h"
#include "dungeon/location_info.h"
#include "dungeon/parent_frames.h"
#include "dungeon/treasure_markers.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "ui/menu_area.h"
#include "ui/motion/fades.h"

namespace ashgrove {
namespace {

// Calling an empty std::function throws, so slots that nobody has filled are skipped here.
void Run(const std::function<void()>& slot) {
    if (slot) slot();
}

// Makes one entry for each kind from specialOffer to teleportToBottom by counting through the
// enum's integer values. This relies on those values being contiguous: a kind placed outside the
// two ends gets no entry, and FindSpecialEncounter then returns null for it.
std::vector<SpecialEncounter> DefaultEncounters() {
    std::vector<SpecialEncounter> list;
    for (int t = static_cast<int>(SpecialEncounterType::specialOffer);
         t <= static_cast<int>(SpecialEncounterType::teleportToBottom); ++t) {
        list.push_back({static_cast<SpecialEncounterType>(t), {}, {}});
    }
    return list;
}

// World transforms are summed from the root down, one level at a time: the transform of an
// ancestor, once known, can be carried on down to a node with the very same sums (and bits).
// Nothing when `ancestor` is not above `node` or the way down is deeper than we keep.
std::optional<Vec3> WorldPositionBelow(const Node& node, const Node& ancestor, Vec3 origin,
                                       Vec3 scale) {
    // A way of exactly 16 nodes still fits; a seventeenth makes the function give up, and the
    // caller has to work out the position another way.
    constexpr std::size_t kMaxDepth = 16;
    std::array<const Node*, kMaxDepth> way;  // only the first `depth` are read
    std::size_t depth = 0;
    // Climbs from the node and stops before the ancestor, whose transform is already in origin and
    // scale. Passing the root gives a null n, which means the ancestor is not above the node. When
    // both are the same node the way is empty and origin comes back unchanged.
    for (const Node* n = &node; n != &ancestor; n = n->Parent()) {
        if (n == nullptr || depth == kMaxDepth) return std::nullopt;
        way[depth++] = n;
    }
    while (depth > 0) way[--depth]->ApplyLocalTransform(origin, scale);
    return origin;
}

// The node is activated before its particles are played; an effect without particles is only
// activated.
void StartEffect(Node& effect) {
    effect.SetActive(true);
    if (effect.particles() != nullptr) effect.particles()->Play();
}

}  // namespace

// The newest manager becomes the shared instance, replacing an earlier one if there was any.
AreaManager::AreaManager(Engine& engine) : specialEncounters(DefaultEncounters()), engine_(engine) {
    instance = this;
}

// Ending the lifetime expires the watches handed to scheduled steps and to the key's flight, so
// their callbacks do not touch a destroyed manager. The shared pointer is cleared only if it still
// points here, because a newer manager may have taken it over.
AreaManager::~AreaManager() {
    lifetime_.End();
    if (instance == this) instance = nullptr;
}

// Does nothing until both roots and both templates are set, and nothing again once the grid
// exists, so a repeated call cannot build a second set of tiles.
void AreaManager::Init() {
    Node* root = dungeonRoot.get();
    Node* itemsRoot = locationItemsRoot.get();
    if (root == nullptr || itemsRoot == nullptr || !locationTemplate || !locationItemsTemplate ||
        !hexaTiles.empty()) {
        return;
    }
    tilesSpacingY = tileSize.y;
    hexaTiles.resize(static_cast<std::size_t>(totalRows));
    for (auto& line : hexaTiles) line.resize(static_cast<std::size_t>(tileColumns));
    for (int r = totalRows - 1; r >= 0; --r) {
        for (int c = 0; c < tileColumns; ++c) {
            // Columns are centred on x = 0 and rows grow upward from y = 0. With 5 columns of
            // width 96, column 0 lies at 96 * (0 - 2) = -192 and column 4 at 192; with height 96,
            // row 5 lies at 480.
            const Vec3 position{
                tileSize.x * (static_cast<float>(c) - static_cast<float>(tileColumns - 1) * 0.5f),
                tileSize.y * static_cast<float>(r), 0.0f};
            Node& tileNode = locationTemplate(*root);
            tileNode.SetName("Tile_" + std::to_string(r) + "_" + std::to_string(c));
            tileNode.localPosition = position;
            auto tile = std::make_unique<Location>(engine_, tileNode);
            tile->Init();
            tile->row = r;
            tile->column = c;
            auto items = std::make_unique<LocationItems>(locationItemsTemplate(*itemsRoot));
            // The overlay hangs under its own root, so it is given the tile's local position to
            // match it there.
            if (Node* n = items->root.get()) n->localPosition = position;
            // The tile only borrows its overlay. Ownership goes to locationItemsList below, and
            // since the list holds unique_ptrs, the address stays valid when the list grows.
            tile->locationItems = items.get();
            MonsterLocation& slot = tile->monsterLocation;
            // The monster slot draws on two trees: its figure is the tile's "Monster" child, while
            // its texts, image and animation come from the overlay.
            slot.root = tileNode.Find("Monster");
            slot.statsRoot = items->statsRoot;
            slot.monsterStrengthText = items->monsterStrengthText;
            slot.monsterHPText = items->monsterHPText;
            slot.redText = items->redText;
            slot.SEImage = items->SEImage;
            slot.monsterStatsAnim = items->monsterStatsAnim;
            locationItemsList.push_back(std::move(items));
            hexaTiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = std::move(tile);
        }
    }
    ResetOverlays();
    // After the second the root is moved even if a run has begun; only the hiding depends on the
    // floor serial, which is still 0 when no floor was ever set up or switched off.
    engine_.scheduler.Steps(lifetime_.Watch()).Wait(1.0f).Then([this] {
        if (Node* d = dungeonRoot.get()) d->localPosition = {0.0f, -160.0f, 0.0f};
        // A run started within the first second keeps its floor on screen.
        if (floorSerial_ != 0) return;
        if (Node* d = dungeonRoot.get()) d->SetActive(false);
        if (Node* i = locationItemsRoot.get()) i->SetActive(false);
    });
}

void AreaManager::ResetOverlays() {
    for (auto& items : locationItemsList) items->Reset();
}

// Null while no menu area is selected, so callers must check the result.
const Area* AreaManager::HeroArea() const {
    return Globals::actualMenuArea != nullptr ? Globals::actualMenuArea->area : nullptr;
}

// Dungeons alternate in pairs: 1 and 2 give false, 3 and 4 true, 5 and 6 false, 7 and 8 true.
bool AreaManager::UseSpecialDungBgr(int _dungIndex) {
    return ((_dungIndex - 1) / 2) % 2 == 1;
}

// Each block of four dungeons shares an index: 1 to 4 give 0, 5 to 8 give 1. The index wraps
// around the number of sets, so with two sets dungeon 11 gives 10 / 4 = 2 and then 2 % 2 = 0.
// Without sets the unwrapped index is returned, which avoids a division by zero.
int AreaManager::GetSpecialTileSetIndex(int _dungIndex) const {
    const int count = TileSets != nullptr ? static_cast<int>(TileSets->size()) : 0;
    const int index = (_dungIndex - 1) / 4;
    return count > 0 ? index % count : index;
}

// Combines the two rules above: with two sets, dungeons 3 and 4 use set 0 and dungeons 7 and 8 use
// set 1. The pointer leads into TileSets and holds only as long as that vector is left unchanged.
const TileSet* AreaManager::TileSetOf(int _dungIndex) const {
    if (TileSets == nullptr || TileSets->empty() || !UseSpecialDungBgr(_dungIndex)) return nullptr;
    const int index = GetSpecialTileSetIndex(_dungIndex);
    if (index < 0 || index >= static_cast<int>(TileSets->size())) return nullptr;
    return &(*TileSets)[static_cast<std::size_t>(index)];
}

// The first spell with the name wins. The result points into the spells vector, so adding or
// removing spells can invalidate it.
const Spell* AreaManager::FindSpell(const std::string& name) const {
    for (const auto& s : spells) {
        if (s.spellName == name) return &s;
    }
    return nullptr;
}

const SpecialEncounter* AreaManager::FindSpecialEncounter(SpecialEncounterType type) const {
    if (type == SpecialEncounterType::none) return nullptr;
    for (const auto& e : specialEncounters) {
        if (e.type == type) return &e;
    }
    return nullptr;
}

// On the last floor the stairs tile acts as the final chest, except in an infinite dungeon, where
// it stays a way down.
bool AreaManager::FinalChestFloor() const {
    return Globals::actualDungeonFloor == Globals::floorsInDungeon() && !Globals::infiniteDungeon;
}

void AreaManager::ResetRunObjects() {
    if (MonstersManager::instance != nullptr) MonstersManager::instance->ResetMonsters();
    if (TreasureMarkers::instance != nullptr) TreasureMarkers::instance->ResetTreasureMarkers();
}

// Sets up the floor named by the current globals, which the caller must have set. The tile objects
// are reused, so whatever the last floor left on them has to be cleared before the new roll.
void AreaManager::PlayDungeon() {
    const Area* area = HeroArea();
    // The minimum size keeps the loops in PlaceEntryAndStairs finite. With only 4 rows the entry
    // could land in row 2, and no row from 1 to 3 is two away from it; with 3 columns the entry is
    // in column 1 and has the same problem.
    if (area == nullptr || hexaTiles.empty() || totalRows < 5 || tileColumns < 4) {
        std::fprintf(stderr, "PlayDungeon: no hero area or grid to roll a floor on\n");
        return;
    }
    // Raised before anything is reset, so a key flight or stairs opening still pending from the
    // old floor finds a different serial and does nothing.
    ++floorSerial_;
    if (InGameMenu::instance != nullptr) InGameMenu::instance->Refresh();
    ResetRunObjects();
    Run(slots.resetSpecialEncounters);
    ResetOverlays();

    keyFound = keyPicked = stairsOrChestUnlocked = false;
    SetKeyHolderShown(false);
    // Must be zero before the roll: ForceMonster acts only on a count of zero, and ChooseKeyHolder
    // draws its number from this count.
    monstersInDungeon = 0;
    LocationInfo::alreadyShown = false;

    for (auto& line : hexaTiles) {
        for (auto& tile : line) {
            tile->type = Location::Type::active;
            tile->Clear(true);
        }
    }
    // Comes after the clearing and before the roll, because the roll fills only tiles that still
    // contain nothing and so leaves the entry and stairs alone.
    PlaceEntryAndStairs();
    GenerateLocationsTypeDungeon(0, totalRows, area->weightNothing, area->weightMonster,
                                 area->weightTreasure, area->weightSpecEncounter, area->weightSpell,
                                 true);
    // Every tile draws a floor and a covered picture: the lists are weighed once per floor.
    const FloorPictures pictures(*area, TileSetOf(Globals::actualDungeon));
    // The markers are placed over their tiles with the parents' places worked out once.
    ParentFrames frames;
    // Pictures are generated only now, when the contents of the whole floor are settled.
    for (auto& line : hexaTiles) {
        for (auto& tile : line) tile->Generate(*area, pictures, true, &frames);
    }
    // One call takes a tile just one state further: the first enables the hidden entry, the second
    // uncovers it and makes its neighbours reachable.
    EvaluateSelectedLocation(*entryLocation_);
    EvaluateSelectedLocation(*entryLocation_);

    if (Node* d = dungeonRoot.get()) d->SetActive(true);
    if (Node* i = locationItemsRoot.get()) i->SetActive(true);
    if (InGameMenu::instance != nullptr) InGameMenu::instance->ShowDungeonFloorInfo();
    if (fader != nullptr) fader->Go(false, 1.0f, 0.25f);
}

// Draws an entry away from the grid's edges, then stairs at least two rows and two columns from
// it, so the two are never neighbours. In a 6 by 5 grid the entry falls in rows 1 to 4 and columns
// 1 to 3. An entry at (2, 1) leaves rows 4 and 5 and columns 3 and 4 for the stairs, which never
// lie in row 0.
void AreaManager::PlaceEntryAndStairs() {
    auto& rng = Random::Rules();
    const int a = rng.Range(1, totalRows - 1);
    const int b = rng.Range(1, tileColumns - 1);
    entryLocation_ = Tile(a, b);
    entryLocation_->contains = Location::Contains::first;
    int c = a;
    while (std::abs(c - a) < 2) c = rng.Range(1, totalRows);
    int d = b;
    while (std::abs(d - b) < 2) d = rng.Range(0, tileColumns);
    stairsOrChestLocation = Tile(c, d);
    stairsOrChestLocation->contains = Location::Contains::stairsOrChest;
}

// Contents and counter change together here; ChooseKeyHolder relies on the counter matching the
// number of monster tiles.
void AreaManager::MakeMonster(Location& tile, bool _dungeon, const MonsterPicks* picks,
                              ParentFrames& frames) {
    tile.contains = Location::Contains::monster;
    tile.monsterLocation.InitForGame(tile, _dungeon, false, picks, &frames);
    ++monstersInDungeon;
}

// Draws the contents of each free active tile by weight, then makes sure that there is a monster
// and that one holds the key. The monster counter is not reset here, so the caller has to do it.
void AreaManager::GenerateLocationsTypeDungeon(int startRow, int endRow, int weightNothing,
                                               int weightMonster, int weightTreasure,
                                               int weightSpecialEncounter, int weightSpell,
                                               bool _dungeon) {
    auto& rng = Random::Rules();
    const int N = weightNothing, M = weightMonster, T = weightTreasure;
    const int E = weightSpecialEncounter, S = weightSpell;
    // A start value of 100 rules the imp out for the whole roll, since it needs a counter of 0 or
    // less. With an ad ready the first imp raises the counter to 1, so there is at most one.
    const bool adReady = slots.isAdReady && slots.isAdReady();
    int impCounter = adReady ? 0 : 100;
    // Every monster of the roll picks its template: the templates are weighed once.
    std::optional<MonsterPicks> picks;
    if (MonstersManager::instance != nullptr) {
        picks.emplace(MonstersManager::instance->monsterTemplates, Globals::ActualTileSet);
    }
    const MonsterPicks* monsterPicks = picks ? &*picks : nullptr;
    // Nothing above the tiles and figures moves during the roll: their parents' places are
    // worked out once for all the monsters.
    ParentFrames frames;
    int encounterCounter = 0;
    const int total = N + M + T + E + S;
    for (int r = startRow; r < endRow; ++r) {
        for (int c = 0; c < tileColumns; ++c) {
            Location* tile = Tile(r, c);
            if (tile == nullptr) continue;
            tile->isDungeon = _dungeon;
            // Skipped tiles use no random draw. With all weights at zero the roll leaves the tiles
            // empty, and ForceMonster still adds its monster.
            if (tile->type != Location::Type::active ||
                tile->contains != Location::Contains::nothing || total <= 0) {
                continue;
            }
            // The weights are stacked as nothing, encounter, spell, monster, treasure. With N =
            // 50, E = 5, S = 15, M = 20 and T = 10, b runs from 0 to 99: up to 50 is nothing, 51
            // to 55 encounter, 56 to 70 spell, 71 to 90 monster and 91 to 99 treasure.
            const int b = rng.Range(0, total);
            if (b > N + M + E + S) {
                tile->contains = Location::Contains::treasure;
            } else if (b > N + E + S) {
                MakeMonster(*tile, _dungeon, monsterPicks, frames);
            } else if (b > N + E) {
                tile->contains = Location::Contains::spell;
            } else if (b > N) {
                // Only the first encounter drawn is placed; later draws of one leave their tile
                // empty.
                tile->contains = encounterCounter == 0 ? Location::Contains::specialEncounter
                                                       : Location::Contains::nothing;
                ++encounterCounter;
            } else {
                // Drawn for each empty result even when no imp is possible, so the number of draws
                // in the roll does not depend on an ad being ready.
                const float v = rng.Value();
                if (impCounter <= 0 && v > 0.99f) {
                    tile->contains = Location::Contains::watchAd;
                    ++impCounter;
                }
            }
        }
    }
    ForceMonster(startRow, endRow, _dungeon, monsterPicks, frames);
    ChooseKeyHolder(startRow, endRow);
}

// Acts only when the roll placed no monster, since the key is given to a monster. It keeps drawing
// tiles until one fits, so the rows need an active tile besides entry and stairs; PlayDungeon sets
// every tile active beforehand.
void AreaManager::ForceMonster(int startRow, int endRow, bool _dungeon, const MonsterPicks* picks,
                               ParentFrames& frames) {
    if (endRow <= startRow || tileColumns <= 0) return;
    auto& rng = Random::Rules();
    int n = 99;
    while (monstersInDungeon == 0) {
        // Two draws in one call's arguments would come in an order each compiler picks for
        // itself: the column is drawn first, then the row, whatever builds the game.
        const int column = rng.Range(0, tileColumns);
        const int row = rng.Range(startRow, endRow);
        Location* tile = Tile(row, column);
        // After 100 tries any active tile may take the monster, but never the entry or the
        // stairs: without them the floor could not be finished.
        const bool keyTile =
            tile != nullptr && (tile->contains == Location::Contains::first ||
                                tile->contains == Location::Contains::stairsOrChest);
        if (tile != nullptr && tile->type == Location::Type::active && !keyTile &&
            (n < 0 || tile->contains == Location::Contains::nothing)) {
            MakeMonster(*tile, _dungeon, picks, frames);
        }
        --n;
    }
}

// Draws k and gives the key to the monster with that number, counting from 0 row by row. With 4
// monsters and k = 2 it is the third one met. The counted monsters must all lie within the given
// rows, or k could run past the last one and nobody would hold the key.
void AreaManager::ChooseKeyHolder(int startRow, int endRow) {
    if (monstersInDungeon <= 0) return;
    const int k = Random::Rules().Range(0, monstersInDungeon);
    int count = 0;
    for (int r = startRow; r < endRow; ++r) {
        for (int c = 0; c < tileColumns; ++c) {
            Location* tile = Tile(r, c);
            if (tile == nullptr || tile->contains != Location::Contains::monster) continue;
            if (count == k) {
                tile->monsterLocation.holdsKey = true;
                return;
            }
            ++count;
        }
    }
}

// Moves the shared effect nodes to the tile and starts them. A single pair serves the whole grid,
// so a new reveal takes the effects away from the previous tile.
void AreaManager::PlayRevealEffect(const Location& _location, bool _effect2) {
    const Node* tile = _location.rt.get();
    if (tile == nullptr) return;
    Node* first = revealPS.get();
    Node* second = _effect2 ? revealPS2.get() : nullptr;
    if (first == nullptr && second == nullptr) return;
    // The effects usually share a parent above the tile: its world transform is worked out once
    // and serves both the tile's place and the effects' local places. Starting an effect moves
    // nothing, so the second one is placed by the same numbers it would find for itself.
    const Node* parent = (first != nullptr ? first : second)->Parent();
    // An effect that is not set does not rule out the shared way; only a different parent, or none
    // at all, does.
    const bool shared = parent != nullptr && (first == nullptr || first->Parent() == parent) &&
                        (second == nullptr || second->Parent() == parent);
    if (shared) {
        Vec3 origin, scale;
        parent->WorldTransform(origin, scale);
        const std::optional<Vec3> below = WorldPositionBelow(*tile, *parent, origin, scale);
        const Vec3 at = below ? *below : tile->WorldPosition();
        // Under the same parent both effects get the same local place, unless a flat axis
        // keeps each one's own value there.
        const bool flat = scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f;
        const Node* placed = nullptr;
        for (Node* n : {first, second}) {
            if (n == nullptr) continue;
            if (placed != nullptr && !flat) {
                n->localPosition = placed->localPosition;
            } else {
                n->SetWorldPositionUnder(at, origin, scale);
            }
            StartEffect(*n);
            placed = n;
        }
        return;
    }
    // Both effects stand on the same tile: its place is worked out once.
    std::optional<Vec3> at;
    auto play = [&](const NodeRef& ref) {
        Node* n = ref.get();
        if (n == nullptr) return;
        if (!at) at = tile->WorldPosition();
        n->SetWorldPosition(*at);
        StartEffect(*n);
    };
    play(revealPS);
    if (_effect2) play(revealPS2);
}

// Neighbours beyond the edge come back null from Tile and are ignored, as are tiles already
// enabled or shown.
void AreaManager::EnableLocationAround(int row, int column) {
    Location* tile = Tile(row, column);
    if (tile == nullptr || tile->type != Location::Type::active) return;
    if (tile->state == Location::State::hidden) {
        tile->EnableLocation(true);
        return;
    }
    // A covered tile locked while still out of reach becomes reachable when a neighbour is
    // uncovered; without this it would return to hidden when the lock goes, and a tile whose
    // neighbours are all uncovered by then (the stairs, the key holder) could never be reached.
    if (tile->state == Location::State::locked && tile->lastState == Location::State::hidden) {
        tile->lastState = Location::State::enabled;
        tile->lastEventTriggerEnabled = true;
        tile->SetLocationSprite(nullptr, true, false);
    }
}

// Only the four straight neighbours count, not the diagonals: uncovering (2, 2) reaches (3, 2),
// (2, 1), (2, 3) and (1, 2).
void AreaManager::FindLocationsAround(Location& _location) {
    EnableLocationAround(_location.row + 1, _location.column);
    EnableLocationAround(_location.row, _location.column - 1);
    EnableLocationAround(_location.row, _location.column + 1);
    EnableLocationAround(_location.row - 1, _location.column);
}

void AreaManager::LockLocation(int _row, int _column) {
    if (Location* tile = Tile(_row, _column)) tile->LockLoc();
}

void AreaManager::UnLockLocation(int _row, int _column) {
    if (Location* tile = Tile(_row, _column)) tile->UnlockLoc();
}

// Handles a tap according to the tile's state. Hidden and enabled tiles move one state on, locked
// ones ignore the tap, and only a tile already shown reaches the second switch, where its contents
// take effect. Uncovering and using a tile are therefore separate taps.
void AreaManager::EvaluateSelectedLocation(Location& tile) {
    using C = Location::Contains;
    switch (tile.state) {
        case Location::State::hidden:
            tile.EnableLocation(true);
            return;
        case Location::State::locked:
            return;
        case Location::State::enabled: {
            FindLocationsAround(tile);
            tile.ShowLocation(0.0f, true);
            // Uncovering the entry is part of the floor set-up, so it returns before the turn
            // actions run.
            if (tile.contains == C::first) return;
            if (slots.actionsPerTurn) slots.actionsPerTurn(false);
            if (slots.hitNewlyAppearedEquipped && slots.hitNewlyAppearedEquipped()) {
                if (tile.contains != C::monster) return;
                if (slots.checkArtefactsWhenLocationShown) {
                    slots.checkArtefactsWhenLocationShown(tile);
                }
            }
            if (tile.contains == C::monster && tile.monsterLocation.monster != nullptr &&
                MonstersManager::instance != nullptr) {
                MonstersManager::instance->RevealInBestiary(
                    tile.monsterLocation.monster->monsterIndex);
            }
            return;
        }
        case Location::State::shown:
            break;
    }
    switch (tile.contains) {
        case C::stairsOrChest:
            if (stairsOrChestUnlocked) {
                NextDungeonFloor();
            } else {
                LocationInfo::ShowMessage(
                    tile, Globals::actualDungeonFloor == Globals::floorsInDungeon());
            }
            break;
        case C::treasure:
            if (slots.actionsPerTurn) slots.actionsPerTurn(false);
            tile.PickTreasure();
            break;
        case C::monster: {
            FightManager* fight = FightManager::instance;
            // A turn is counted only for the tap that opens a fight, not for taps during one. This
            // is checked before StartAttack, which may change the answer.
            if ((fight == nullptr || !fight->fighting()) && slots.actionsPerTurn) {
                slots.actionsPerTurn(true);
            }
            if (fight != nullptr) fight->StartAttack(tile);
            break;
        }
        case C::key:
            tile.PickKey();
            if (slots.actionsPerTurn) slots.actionsPerTurn(false);
            break;
        case C::specialEncounter:
            tile.ShowSpecialEncounter();
            break;
        case C::spell:
            if (slots.actionsPerTurn) slots.actionsPerTurn(false);
            tile.FireSpell();
            break;
        case C::watchAd:
            if (slots.showImpOffer) slots.showImpOffer(tile);
            break;
        default:
            break;
    }
}

// Starts at a random tile and steps one row and one column at a time, wrapping at the edges. In a
// 6 by 5 grid this meets all 30 tiles once, because 6 and 5 share no factor. Keep that property
// when changing the size: in a 6 by 4 grid the walk would repeat after 12 steps, missing half the
// tiles and possibly returning one monster twice.
void AreaManager::GetMonsters(const MonsterLocation* _exclude, MonsterLocation*& _monster1,
                              MonsterLocation*& _monster2, MonsterLocation*& _monster3) const {
    _monster1 = _monster2 = _monster3 = nullptr;
    if (hexaTiles.empty()) return;
    auto& rng = Random::Rules();
    int r = rng.Range(0, totalRows);
    int c = rng.Range(0, tileColumns);
    MonsterLocation** outputs[3] = {&_monster1, &_monster2, &_monster3};
    int filled = 0;
    for (int visit = 0; visit < totalRows * tileColumns && filled < 3; ++visit) {
        Location* tile = Tile(r, c);
        if (tile != nullptr && tile->contains == Location::Contains::monster &&
            tile->monsterLocation.monster != nullptr && tile->state == Location::State::shown &&
            &tile->monsterLocation != _exclude) {
            *outputs[filled++] = &tile->monsterLocation;
        }
        r = (r + 1) % totalRows;
        c = (c + 1) % tileColumns;
    }
}

}  // namespace ashgrove

#pragma once
// The bot's eyes and judgement: what a player sees of the floor and the hero (uncovered tiles,
// the monsters' stat texts, the hero's values, which tiles take taps) and the tile it taps next.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/globals.h"
#include "dungeon/location.h"

namespace ashgrove {

class AreaManager;

// One tile as a player sees it: the contents only once it is uncovered.
struct TileView {
    int row = 0;
    int column = 0;
    Location::State state = Location::State::hidden;
    bool taps = false;  // drawn as tappable
    // Uncovered tiles only; covered ones read `nothing`.
    Location::Contains contains = Location::Contains::nothing;
    bool hasTreasure = false;
    TreasureType treasure = TreasureType::gold;
    bool monster = false;  // a living monster stands on it
    int monsterHP = 0;
    int monsterStrength = 0;
    // The special encounter of an uncovered tile (none for other tiles).
    SpecialEncounterType encounter = SpecialEncounterType::none;
};

struct HeroView {
    int HP = 0;
    int initialHP = 0;
    int strength = 0;
};

// A drink from the well heals or hurts: only a hero this healthy takes the chance.
bool HealthyEnoughForTheWell(const HeroView& hero);

struct FloorView {
    std::vector<TileView> tiles;
    bool keyPicked = false;  // the HUD shows the key
    bool stairsOrChestUnlocked = false;
};

// The tiles tapped once on a floor, each in the state it showed then: a tile that does not
// change after its tap would be tapped for ever. Monsters are not noted: they take many blows.
class TappedTiles {
  public:
    void Clear() { marks_.fill(0); }
    void Note(const TileView& tile) {
        if (!tile.monster) marks_[CellOf(tile.row, tile.column)] |= Bit(tile.state);
    }
    bool Has(const TileView& tile) const { return Has(CellOf(tile.row, tile.column), tile); }
    // The same for a caller that knows the tile's cell already.
    bool Has(std::size_t cell, const TileView& tile) const {
        return Has(cell, tile.state, tile.monster);
    }
    // The same for a tile not read yet.
    bool Has(std::size_t cell, Location::State state, bool monster) const {
        return !monster && (marks_[cell] & Bit(state)) != 0;
    }
    static constexpr std::size_t CellOf(int row, int column) {
        return Line(row) * 16 + Line(column);
    }

  private:
    static constexpr std::size_t Line(int line) {
        return static_cast<std::size_t>(line < 0 ? 0 : line > 15 ? 15 : line);
    }
    static constexpr std::uint8_t Bit(Location::State state) {
        return static_cast<std::uint8_t>(1U << (static_cast<unsigned>(state) & 3U));
    }
    // By row and column (a floor's lie within 0..15; a bad value shares its edge's cell), a
    // bit for each state.
    std::array<std::uint8_t, 16 * 16> marks_{};
};

FloorView ReadFloorView(const AreaManager& area);
// The same into a view kept from frame to frame, without allocating.
void ReadFloorView(const AreaManager& area, FloorView& into);
// Only the tiles that take taps, in the same order: all that ChooseTile weighs.
void ReadTappableTiles(const AreaManager& area, FloorView& into);
// Only what ChooseTile weighs, for a bot that looks after nearly every frame: the uncovered tiles
// that take taps and the first covered one that does, in grid order, less the tiles in
// `tapped`. The choice on it is the one on the tappable tiles less those in `tapped`.
void ReadChoiceTiles(const AreaManager& area, const TappedTiles& tapped, FloorView& into);

// The same read for a bot that looks again and again: the grid is made once and its tiles live
// as long as their area, so it walks a flat list of them instead of the grid's rows at every
// look, gathered again for another area or grid, or once the tiles it holds are gone with their
// game.
class ChoiceReader {
  public:
    void Read(const AreaManager& area, const TappedTiles& tapped, FloorView& into);
    // The node of a tile of the view the last Read filled, `into` itself: the node a `tile`
    // command at the tile's row and column taps.
    Node* NodeOf(const FloorView& into, const TileView& tile) const {
        return nodes_[static_cast<std::size_t>(&tile - into.tiles.data())];
    }

  private:
    void Gather(const AreaManager& area);

    // A tile with what a look needs of it besides the tile itself: its picture, whose tap flag
    // is the other half of AnswersTaps, its node (the tiles keep both from the grid's making on)
    // and its cell in TappedTiles. The entry that ends the list has only a switch, always on.
    struct Tile {
        const bool* trigger = nullptr;  // the tile's tap handler switch, eventTrigger
        const Location* tile = nullptr;
        const Node* picture = nullptr;
        Node* node = nullptr;
        std::size_t cell = 0;
    };

    // What the list was gathered for: the area, its grid and the first tile's node, which goes
    // with the game and its tiles' pictures.
    const AreaManager* area_ = nullptr;
    const void* grid_ = nullptr;
    NodeRef firstTile_;
    std::vector<Tile> tiles_;  // in grid order, then an entry that ends the list
    // Of the tiles of the view last filled, side by side; as long as the list of tiles.
    std::vector<Node*> nodes_;
};

HeroView ReadHeroView();

// Blows the hero needs, and the HP he loses in the worst case (the monster strikes first each
// exchange); a beatable monster leaves him standing with more than that.
bool CanBeat(const HeroView& hero, const TileView& monster);

// The next tile to tap, in this order: the open stairs once the key is held, the key, treasure
// (a health potion only when hurt), an encounter (the fountain only when hurt; the imp too,
// whose window the bot closes), a monster the hero can beat, a covered tile, any health potion,
// then the weakest monster that stands in the way. Spells and quest givers are left alone.
// Nullopt: nothing worth tapping takes taps now.
std::optional<TileView> ChooseTile(const FloorView& floor, const HeroView& hero);
// The same choice as the tile's place in `floor` (null: none), for a caller that keeps the view.
const TileView* ChooseTileIn(const FloorView& floor, const HeroView& hero);

// What the bot does in an encounter window: the node path of the button to tap, given what it
// sees (whether the hero has the gems the wizard asks, his HP). Empty: no answer for this
// window (the bot then closes it with any close or no button it finds).
struct WindowAnswer {
    const char* window;  // the window node's name under the game scene
    const char* first;   // tried first
    const char* second;  // tried when the first does not take the tap (may be null)
};
// The answers in the order the bot looks for open windows.
const std::vector<WindowAnswer>& EncounterAnswers(const HeroView& hero);

}  // namespace ashgrove

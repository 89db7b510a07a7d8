#pragma once
// One tile of the floor grid: what it holds, where it is in its life (covered, tappable, shown,
// locked), the delayed switching of its taps, its reveal, the tap handler, and the pick-up of
// treasure and the key.
#include <memory>
#include <string>

#include "combat/monster_location.h"
#include "platform/lifetime.h"
#include "platform/node.h"

namespace ashgrove {

class Engine;
struct Area;
class FloorPictures;
class ParentFrames;
struct LocationItems;
struct SpecialEncounter;
struct Spell;
struct Treasure;
struct TreasureMarker;

class Location {
  public:
    enum class Type : int {
        none = 0,
        leftRightBorderNormal = 1,
        bottomBorderNormal = 2,
        upperBorderNormal = 3,
        leftRightBorderDungeon = 4,
        bottomBorderDungeon = 5,
        upperBorderDungeon = 6,
        nonActive = 7,
        active = 8,
    };
    enum class Contains : int {
        nothing = 0,
        first = 1,
        stairsOrChest = 2,
        treasure = 3,
        material = 4,
        monster = 5,
        special = 6,
        city = 7,
        key = 8,
        specialEncounter = 9,
        spell = 10,
        watchAd = 11,
    };
    enum class State : int { hidden = 0, enabled = 1, shown = 2, locked = 3 };
    // The enum names as written in the code, for dumps and tools.
    static const char* ContainsName(Contains contains);
    static const char* StateName(State state);

    // `tile` is the tile's node: it carries the picture (an Image, the tap target) and a Button
    // that delivers taps to LocationClicked while the tap handler is on.
    Location(Engine& engine, Node& tile);
    ~Location();
    Location(const Location&) = delete;
    Location& operator=(const Location&) = delete;

    // The tap handler; taps reach it only while both it and the tap-target flag are on.
    bool eventTrigger = false;
    NodeRef buttonImage;       // the tile's picture and tap target (the tile node itself)
    NodeRef locationFgrImage;  // remains of a killed monster
    NodeRef lockImage;
    NodeRef rt;                       // the tile node
    MonsterLocation monsterLocation;  // the tile's monster slot
    Type type = Type::none;
    Contains contains = Contains::nothing;
    State state = State::hidden;
    std::string locationSprite;  // the picture once uncovered
    const Treasure* treasure = nullptr;
    const Spell* spell = nullptr;
    const SpecialEncounter* specialEncounter = nullptr;
    int row = 0;
    int column = 0;
    bool isDungeon = false;
    TreasureMarker* locTreasureMarker = nullptr;
    LocationItems* locationItems = nullptr;
    std::string LockImageDefault;
    State lastState = State::hidden;
    int locksCount = 0;
    bool lastEventTriggerEnabled = false;

    // Grid construction: isDungeon = true, the default lock picture remembered.
    void Init();

    void LocationClicked();
    void EnableLocation(bool _enableEventTrigger);
    void ShowLocation(float _eventTriggerDelay, bool _showEffect2);
    // The tap-target flag switches at once; the handler too, unless the delay is above 0, the
    // tile is active on screen and the handler differs: then it switches when the wait ends,
    // whatever happened meanwhile.
    void SetEventTrigger(bool _state, float _delay);
    void LockLoc();
    void UnlockLoc();
    // Contents nothing, treasure, spell and encounter forgotten, taps off, monster slot reset,
    // lock hidden, marker freed. State and pictures stay.
    void Clear(bool _clearFgrImage);
    // A null sprite keeps the current picture.
    void SetLocationSprite(const std::string* _sprite, bool _enable, bool _faded);

    // Per-tile finishing after the content roll; the pictures come from the floor's lists, and
    // the roll's `_frames`, when given, place the markers.
    void Generate(const Area& _area, const FloorPictures& _pictures, bool _dungeon,
                  ParentFrames* _frames = nullptr);
    // False (and the tile left `nothing`) when no marker was free or nothing could be picked.
    bool CreateTreasure(bool _chest, bool _crate, bool _boss, ParentFrames* _frames = nullptr);
    bool CreateSpell(ParentFrames* _frames = nullptr);
    bool CreateSpecialEncounter();
    void CreateKey();

    void PickTreasure();
    void PickKey();
    void FinishPickingKey(int _amount);
    void ShowSpecialEncounter();
    void FireSpell();

    // Both switches on: a tap reaches LocationClicked.
    bool AnswersTaps() const { return eventTrigger && TapTarget(); }
    // Read for every tile each time the floor is looked at: inline.
    bool TapTarget() const {
        const Node* n = buttonImage.get();
        return n != nullptr && n->image() != nullptr && n->image()->raycastTarget;
    }

  private:
    // The tap handler on the tile's button.
    struct TileTap {
        Location* tile;
        void operator()() const;
    };

    void SetTapTarget(bool on);
    void ShowLocationSprite();
    void ShowMarker(bool floating);
    // Over the tile, through the roll's frames when given.
    void PlaceMarker(TreasureMarker& marker, ParentFrames* frames);
    void FreeMarker();
    void PlayClickSound();

    Engine& engine_;
    Lifetime lifetime_;  // guards timed switches and key flights that outlive the tile
};

}  // namespace ashgrove

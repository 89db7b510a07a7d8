#pragma once
// The floor grid and a run's way through it: builds the tiles once, rolls every floor (entry,
// stairs, monsters and the key holder, treasures, spells, one encounter, one imp), resolves
// taps on tiles, and moves the run through keys, stairs, floors and out of the dungeon.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/location.h"
#include "dungeon/location_items.h"
#include "dungeon/spell.h"
#include "platform/lifetime.h"
#include "platform/node.h"

namespace ashgrove {

class Engine;
class Fader;
class MonsterLocation;
class MonsterPicks;
class ParentFrames;
struct Area;
struct Artefact;
struct Monster;
struct TileSet;

// Steps that belong to parts of the game built elsewhere (artefact powers, ads, local quests,
// the encounter windows and the main menu). An empty slot is skipped; one that
// answers a question answers "no" while empty.
struct DungeonSlots {
    // Artefact powers.
    std::function<void(bool withFight)> actionsPerTurn;
    std::function<void(Location&)> artefactsLocationClicked;
    std::function<bool()> artefactReadyToFire;
    std::function<void(MonsterLocation&)> fireClickableArtefact;
    std::function<bool()> hitNewlyAppearedEquipped;
    std::function<void(Location&)> checkArtefactsWhenLocationShown;
    std::function<void()> refreshArtefacts;
    // Whether a rewarded ad is ready (read once per floor roll).
    std::function<bool()> isAdReady;
    // Local quests: a free slot for a new quest; showing the quest offer on a tile.
    std::function<bool()> questSlotFree;
    std::function<void(Location&)> showNewQuest;
    // Encounter windows and spells.
    std::function<void(Location&)> showSpecialOffer, showWizard, showWell, drinkFromFountain;
    // The teleport figure placed when the tile is uncovered; the window opened by a tap on it.
    std::function<void(Location&, const SpecialEncounter&)> showTeleport, showTeleportWindow;
    std::function<void(Location&)> showImpOffer;
    std::function<void()> setWizardDiscount;       // discount 0.55 when a wizard is rolled
    std::function<void()> resetSpecialEncounters;  // hides the teleport figure
    // Menus.
    std::function<void()> showMainMenu;
    std::function<void()> resumeGameManager;  // the game manager's per-frame step back on
    std::function<void()> showReviewDialog;
};

class AreaManager {
  public:
    static inline AreaManager* instance = nullptr;
    // The key flies at 7 world units a second; one world unit is one tile here.
    static constexpr float keyFlightTilesPerSecond = 7.0f;

    explicit AreaManager(Engine& engine);
    ~AreaManager();
    AreaManager(const AreaManager&) = delete;
    AreaManager& operator=(const AreaManager&) = delete;

    // Scene parts, set by the dungeon layout before Init. The templates build one tile (with
    // its picture, foreground, lock and monster-slot nodes) or one overlay under a parent.
    std::function<Node&(Node& parent)> locationTemplate;
    std::function<LocationItems(Node& parent)> locationItemsTemplate;
    Vec2 tileSize{96.0f, 96.0f};
    NodeRef dungeonRoot;
    NodeRef locationItemsRoot;
    Fader* fader = nullptr;
    std::string lockSprite, keySprite;
    NodeRef unlockStairsPS;
    NodeRef revealPS, revealPS2;                      // played at a tile when it is uncovered
    NodeRef keyHolder;                                // the HUD key icon
    std::vector<TileSet> const* TileSets = nullptr;   // the alternative tile sets, in order
    std::vector<Spell> spells;                        // resolved by spellName
    std::vector<SpecialEncounter> specialEncounters;  // one per kind

    std::vector<std::vector<std::unique_ptr<Location>>> hexaTiles;  // [row][column]
    std::vector<std::unique_ptr<LocationItems>> locationItemsList;
    int totalRows = 6;
    int tileColumns = 5;
    float tilesSpacingY = 0.0f;
    bool keyFound = false;
    bool keyPicked = false;
    bool stairsOrChestUnlocked = false;
    Location* stairsOrChestLocation = nullptr;
    int monstersInDungeon = 0;

    DungeonSlots slots;

    // Builds the grid once; then, after 1 s, the grid waits hidden at (0, -160).
    void Init();
    void ResetOverlays();

    // Floor set-up of Globals.actualDungeon / actualDungeonFloor with the hero's area.
    void PlayDungeon();
    void GenerateLocationsTypeDungeon(int startRow, int endRow, int weightNothing,
                                      int weightMonster, int weightTreasure,
                                      int weightSpecialEncounter, int weightSpell, bool _dungeon);
    // Asked for every neighbour of every uncovered tile: inline, with its bounds checks.
    Location* Tile(int row, int column) const {
        if (row < 0 || column < 0 || row >= static_cast<int>(hexaTiles.size())) return nullptr;
        const auto& line = hexaTiles[static_cast<std::size_t>(row)];
        if (column >= static_cast<int>(line.size())) return nullptr;
        return line[static_cast<std::size_t>(column)].get();
    }
    Location* EntryLocation() const { return entryLocation_; }

    void EvaluateSelectedLocation(Location& _selectedLocation);
    void FindLocationsAround(Location& _location);
    void EnableLocationAround(int row, int column);
    void PlayRevealEffect(const Location& _location, bool _effect2);
    void LockLocation(int _row, int _column);
    void UnLockLocation(int _row, int _column);

    // Up to three uncovered living monsters by the diagonal walk; unfilled outputs are null.
    void GetMonsters(const MonsterLocation* _exclude, MonsterLocation*& _monster1,
                     MonsterLocation*& _monster2, MonsterLocation*& _monster3) const;

    // Area operations of the artefact powers and the bomb spell (area_attacks.cpp). Each hit
    // goes through the monster's own hit step, which ends with its death check.
    void HitAllMOnsters(int _strength, const Artefact* _artefact);
    void HitMonstersAround(const Location& _location, int _strength);
    void HitMonstersInLine(const Location& _location, const Artefact* _artefact,
                           float _strengthKoef);
    // _type 1: stun count-down, 2: strength drain, 3: mass stun.
    void DoSomethingWithAllEnemies(const Artefact* _artefact, int _type,
                                   MonsterLocation* _monster = nullptr);
    void ShowHideEnemies(bool _show);
    // An uncovered tile whose slot holds a living monster.
    static bool IsShownMonster(const Location& _location);

    // Tile sets and pictures.
    static bool UseSpecialDungBgr(int _dungIndex);
    int GetSpecialTileSetIndex(int _dungIndex) const;
    // The tile set of the dungeon, or nullptr when it uses the area's pictures or there are none.
    const TileSet* TileSetOf(int _dungIndex) const;
    const Area* HeroArea() const;
    const Spell* FindSpell(const std::string& name) const;
    const SpecialEncounter* FindSpecialEncounter(SpecialEncounterType type) const;

    // A run.
    void EnterDungeon();
    void EnterDungeonWithDelay(float _delay);
    void UnlockStairsOrChest(Location* _location);
    void FinishUnlockingStairs(int _amount);
    void FinishUnlockingChest(int _amount);
    void NextDungeonFloor();
    void SaveFinishInfo();
    void LeaveDungeon();
    void LeaveDungeonWithDelay(float _delay);
    void Deactivate();
    void SaveReviewInfo(bool _reward);
    bool FinalChestFloor() const;
    float KeyFlightSpeed() const { return keyFlightTilesPerSecond * tileSize.y; }

    Engine& engine() const { return engine_; }
    // Changes with every floor set-up and switch-off; timed steps compare it to skip old floors.
    int FloorSerial() const { return floorSerial_; }

  private:
    void PlaceEntryAndStairs();
    void MakeMonster(Location& tile, bool _dungeon, const MonsterPicks* picks,
                     ParentFrames& frames);
    void ForceMonster(int startRow, int endRow, bool _dungeon, const MonsterPicks* picks,
                      ParentFrames& frames);
    void ChooseKeyHolder(int startRow, int endRow);
    void ResetRunObjects();
    void SetKeyHolderShown(bool shown);
    void OpenStairs();

    Engine& engine_;
    Location* entryLocation_ = nullptr;
    // Counts floor set-ups and switch-offs, so that a timed step of an old floor does nothing.
    int floorSerial_ = 0;
    Lifetime lifetime_;
};

}  // namespace ashgrove

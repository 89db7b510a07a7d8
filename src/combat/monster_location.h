#pragma once
// The monster slot of one tile: the monster placed there with its fighting values and status
// (stun, poison, key), the texts drawn over it, the hit step every blow, power and spell goes
// through, and the monster's death. It also shows the encounter figures and the ad imp.
#include <functional>
#include <string>

#include "platform/lifetime.h"
#include "platform/node.h"

namespace ashgrove {

class Engine;
class Location;
struct MonsterInstance;
class MonsterPicks;
class ParentFrames;
struct SpecialEncounter;

// Runs when a blow, a hit step or a spell's damage has finished; chains the steps of a fight.
using FinishedAttack = std::function<void()>;

class MonsterLocation {
  public:
    // Texts of the status line.
    static constexpr const char* poisonedText = "poisoned";
    static constexpr const char* stunnedText = "stunned";

    MonsterLocation(Engine& engine, Location& location);
    MonsterLocation(const MonsterLocation&) = delete;
    MonsterLocation& operator=(const MonsterLocation&) = delete;

    Location* location = nullptr;  // the tile that owns this slot

    // Display links (any may be unset).
    NodeRef root;  // the slot itself
    NodeRef statsRoot;
    NodeRef monsterStrengthText, monsterHPText;
    NodeRef redText;
    NodeRef SEImage;
    NodeRef monsterStatsAnim;  // scaled emphasis on the stat texts

    MonsterInstance* monster = nullptr;
    bool boss = false;
    int monsterStrength = 0;
    int monsterHP = 0;
    int monsterInitialHP = 0;
    int monsterInitiative = 0;
    int hitCount = 0;
    bool holdsKey = false;
    bool fighting = false;

    int stunnedFor() const { return stunnedFor_; }
    void SetStunnedFor(int value);
    bool poisoned() const { return poisoned_; }
    void SetPoisoned(bool value);

    // Places a new monster: the pick (from the floor roll's `_picks` when given), then
    // strength, HP and initiative, each drawing in turn. `_dungeon` (a dungeon floor) does not
    // enter the values. The roll's `_frames`, when given, place the figure over the tile.
    void InitForGame(Location& _location, bool _dungeon, bool _boss,
                     const MonsterPicks* _picks = nullptr, ParentFrames* _frames = nullptr);
    // The tile was uncovered: figure shown (mirrored off column 0), neighbours locked.
    void ShowMonster();
    // The seeing eye: the figure of a monster on a still covered tile.
    void ShowMonstersShadow(bool _show);
    void ShowSpecialEncounter(const SpecialEncounter& _specilEncounter);
    void ShowSpriteWatchAd();
    // Empties the slot; hitCount and monsterHP keep their values until the next placement.
    void Reset();
    void RefreshStats(bool _withAnimation, bool _show);
    void SetRedText();

    // One hit: the hero's blow (with the artefact checks), or a power's or spell's hit of
    // `_percentOfMonsterHP` percent of the starting HP. A timed sequence that ends with the
    // death check and then `_callback`.
    void WasHit(bool _playerAttacks, FinishedAttack _callback, bool _useArtefacts,
                float _percentOfMonsterHP);
    // The death check: experience for the living hero and Die() once the HP is gone.
    void FinishAttackOnMonster();
    // Nothing when the slot holds no monster. Does not end the running exchange.
    void Die();
    void ShowBones();

    // The damage of one hit before it lands (never below 1).
    int HitDamage(bool _useArtefacts, float _percentOfMonsterHP) const;

    std::weak_ptr<const void> Watch() const { return lifetime_.Watch(); }

  private:
    void LandHit(int damage);
    // The two halves of a blow: it lands (and the artefacts answer it), then the exchange ends.
    void LandBlow(int damage, bool _useArtefacts);
    void EndBlow(bool _useArtefacts, const FinishedAttack& _callback);
    void ShowFigure(bool mirrored);

    Engine& engine_;
    // The callback of the hero's blow under way, until the blow ends.
    FinishedAttack blowCallback_;
    bool blowPending_ = false;
    int stunnedFor_ = 0;
    bool poisoned_ = false;
    Lifetime lifetime_;
};

}  // namespace ashgrove

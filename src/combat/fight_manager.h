#pragma once
// Drives one exchange of blows between the hero and the monster on a tile (a fair coin says
// who strikes first; a stunned monster never strikes), ends it, and handles the hero's death:
// a reincarnation artefact revives him once a run, otherwise the game-over window opens.
#include "combat/monster_location.h"
#include "platform/behaviour.h"
#include "platform/node.h"

namespace ashgrove {

class Location;
class MenuWindow;
struct Artefact;

class FightManager final : public Behaviour {
  public:
    static inline FightManager* instance = nullptr;

    FightManager(Engine& engine, Node* node);
    ~FightManager() override;

    MenuWindow* reviveByArtefactWindow = nullptr;
    NodeRef reviveEffect;  // node with particles

    bool playerAttacksFirst = false;
    Location* location = nullptr;  // the tile being fought; none between exchanges
    bool showingGameOver = false;

    // An exchange or a death sequence is running: new exchanges and artefact taps wait.
    bool fighting() const { return fighting_; }
    void SetFighting(bool value) { fighting_ = value; }

    // One exchange on the tile's monster; ignored while fighting or when the tile's slot no
    // longer holds a monster.
    void StartAttack(Location& _location);
    void PlayerAttacks();
    void MonsterAttacks();
    // Ends the exchange (also the callback of the poison trap and the well).
    void FinishAttack();
    void Reset();

    // Seconds of the two timed sequences.
    static constexpr float reviveStep1 = 0.55f;
    static constexpr float reviveStep2 = 0.5f;
    static constexpr float gameOverDelay = 0.3f;

  private:
    MonsterLocation* Slot() const;
    void HandleDeath();
    void ReviveByArtefactSequence(const Artefact& artefact);
    void DeathSequence();

    bool fighting_ = false;
};

}  // namespace ashgrove

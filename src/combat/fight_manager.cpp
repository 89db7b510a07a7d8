// One exchange of blows, its end, and the hero's death with the artefact revival.
#include "combat/fight_manager.h"

#include "combat/artefact_seams.h"
#include "combat/game_over_menu.h"
#include "combat/hit_info.h"
#include "combat/monster_location.h"
#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/globals.h"
#include "dungeon/location.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "ui/motion/menu_window.h"

namespace ashgrove {

// Runs an exchange as a chain of callbacks: StartAttack lands the first blow, that blow's callback
// tries the answer, and FinishAttack closes the exchange whether or not the answer was struck. The
// fighting flag holds off a second exchange meanwhile. If the hero is dead at the end, the flag
// stays up until the revival or game-over steps have run. The tile is remembered only for the
// length of the exchange, so the callbacks find the monster through Slot.
FightManager::FightManager(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step
    instance = this;
}

FightManager::~FightManager() {
    if (instance == this) instance = nullptr;
}

// Null between exchanges; callers test it, because FinishAttack may also be reached from a trap or
// well with no tile being fought.
MonsterLocation* FightManager::Slot() const {
    return location != nullptr ? &location->monsterLocation : nullptr;
}

void FightManager::StartAttack(Location& _location) {
    if (fighting_) return;
    MonsterLocation* slot = &_location.monsterLocation;
    // The artefact turn before the exchange may have killed the monster (poison): no blow
    // from a dead monster and no further experience for it.
    if (slot == nullptr || slot->monster == nullptr || Player::instance == nullptr) return;
    location = &_location;
    // Drawn before the stun is looked at, so a stunned monster overrides the result but still uses
    // up one draw of the rules generator.
    playerAttacksFirst = Random::Rules().Range(0, 2) == 1;
    fighting_ = true;
    slot->fighting = true;
    // Strength and HP are copied here, before either blow can change them.
    Globals::actualPlayersStrength = Player::instance->strength;
    Globals::actualPlayersHP = Player::instance->HP;
    if (slot->stunnedFor() > 0) playerAttacksFirst = true;
    if (playerAttacksFirst) {
        slot->WasHit(
            true, [this] { MonsterAttacks(); }, true, 0.0f);
    } else {
        Player::instance->WasHit(*slot, [this] { PlayerAttacks(); });
    }
}

// The answer to the hero's blow. Everything is tested again because that blow may have killed or
// stunned the monster; then the exchange ends without a second blow.
void FightManager::MonsterAttacks() {
    MonsterLocation* slot = Slot();
    Player* hero = Player::instance;
    if (slot != nullptr && hero != nullptr && hero->HP > 0 && slot->monsterHP > 0 &&
        slot->stunnedFor() == 0) {
        hero->WasHit(*slot, [this] { FinishAttack(); });
    } else {
        FinishAttack();
    }
}

// The answer to the monster's blow, skipped when the hero did not survive it.
void FightManager::PlayerAttacks() {
    MonsterLocation* slot = Slot();
    Player* hero = Player::instance;
    if (slot != nullptr && hero != nullptr && hero->HP > 0 && slot->monsterHP > 0) {
        slot->WasHit(
            true, [this] { FinishAttack(); }, true, 0.0f);
    } else {
        FinishAttack();
    }
}

void FightManager::FinishAttack() {
    MonsterLocation* slot = Slot();
    Player* hero = Player::instance;
    if (slot != nullptr) slot->fighting = false;
    // A missing hero counts as dead here, which also guards the experience call below.
    const bool heroAlive = hero != nullptr && hero->HP > 0;
    if (!heroAlive) {
        // fighting_ is left set on this path; the last step of the death or revival sequence
        // clears it.
        HandleDeath();
    } else {
        fighting_ = false;
        if (ArtefactSeams::instance && ArtefactSeams::instance->checkAddedStrength) {
            ArtefactSeams::instance->checkAddedStrength();
        }
    }
    // Tested apart from the hero's death, as both may have fallen: the monster still dies, but
    // only a living hero gains experience.
    if (slot != nullptr && slot->monsterHP <= 0) {
        if (heroAlive) hero->GainExperience(slot->hitCount);
        slot->Die();
    }
    // The exchange is over: a later well or trap that finishes here must not find this tile
    // and pay its kill again.
    location = nullptr;
}

// showingGameOver lets one death start one sequence; a second call while it runs returns at once.
void FightManager::HandleDeath() {
    if (showingGameOver) return;
    showingGameOver = true;
    Player* hero = Player::instance;
    if (hero == nullptr) return;
    const Artefact* reincarnation = ArtefactSeams::Find(ArtefactPower::p21_reincarnate);
    // With the counter at 0 and the artefact found, the hero is revived and the counter becomes 1,
    // so his next death goes to the game-over window.
    if (hero->revivedByArtefact == 0 && reincarnation != nullptr) {
        hero->revivedByArtefact += 1;
        hero->Die();
        ReviveByArtefactSequence(*reincarnation);
    } else {
        hero->Die();
        DeathSequence();
    }
}

void FightManager::ReviveByArtefactSequence(const Artefact& artefact) {
    if (reviveByArtefactWindow != nullptr) {
        if (Node* window = reviveByArtefactWindow->node()) window->SetAsLastSibling();
        reviveByArtefactWindow->Show();
    }
    if (Node* fx = reviveEffect.get()) fx->AddParticles().Play();
    Player* hero = Player::instance;
    if (hero != nullptr && hero->hitInfo != nullptr) {
        hero->hitInfo->Go(hero->hitInfoRT.get(), 0, Player::revivingText, true, Color::White(),
                          false);
    }
    // The artefact record outlives the run; keep a pointer, not a copy.
    const Artefact* power = &artefact;
    // The hero is revived after 0.55 s and the window closes 0.5 s later; only then, 1.05 s in,
    // are new exchanges allowed. Player::instance is looked up again in the step, as it may have
    // changed during the wait.
    engine()
        .scheduler.Steps(*this)
        .Wait(reviveStep1)
        .Then([power] {
            if (Player::instance) Player::instance->ReviveByArtefact(*power);
        })
        .Wait(reviveStep2)
        .Then([this] {
            if (reviveByArtefactWindow != nullptr) reviveByArtefactWindow->Hide();
            fighting_ = false;
            showingGameOver = false;
        });
}

void FightManager::DeathSequence() {
    if (GameOverMenu::instance) GameOverMenu::instance->Show(gameOverDelay);
    // Waits as long as the delay given to the menu, so the flags drop at about the time the window
    // is due.
    engine().scheduler.Steps(*this).Wait(gameOverDelay).Then([this] {
        fighting_ = false;
        showingGameOver = false;
    });
}

// playerAttacksFirst is left alone, since StartAttack draws it afresh.
void FightManager::Reset() {
    fighting_ = false;
    showingGameOver = false;
    location = nullptr;
}

}  // namespace ashgrove

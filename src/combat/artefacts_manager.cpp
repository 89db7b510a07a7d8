// The artefact powers: slots, firing by chance, the effects, tapped powers and turns.
#include "combat/artefacts_manager.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "combat/fight_manager.h"
#include "combat/monster_location.h"
#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/calculations.h"
#include "core/globals.h"
#include "core/object_links.h"
#include "dungeon/area_manager.h"
#include "dungeon/dungeon_message.h"
#include "dungeon/location.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "progression/rewards_manager.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

namespace {

constexpr float kTextDelayMin = 0.1f;
constexpr float kTextDelayMax = 0.75f;
constexpr float kLokiSpeedGain = 0.05f;

Node* TileNode(const MonsterLocation* m) {
    return m != nullptr && m->location != nullptr ? m->location->rt.get() : nullptr;
}

// Slots run from 1 to 4 and each has its own array with one entry per hero. Any other number gives
// nullptr, which callers must check.
const PerHero<std::uint8_t>* SlotField(int slot) {
    const PlayerStats& ps = Globals::playerStats;
    switch (slot) {
        case 1:
            return &ps.equippedArtefact1;
        case 2:
            return &ps.equippedArtefact2;
        case 3:
            return &ps.equippedArtefact3;
        case 4:
            return &ps.equippedArtefact4;
        default:
            return nullptr;
    }
}

}  // namespace

// Resets position, progress and speed together, so a call during a flight starts it again from the
// new start.
void LokisSpell::Go(Vec3 start, Vec3 end) {
    startPos = start;
    endPos = end;
    position = start;
    t = 0.0f;
    actualSpeed = speed;
    flying = true;
    for (const NodeRef* ps : {&ps1, &ps2}) {
        if (Node* n = ps->get()) {
            n->SetActive(true);
            n->AddParticles().Play();
        }
    }
    if (Node* n = spark.get()) {
        n->SetActive(true);
        n->SetWorldPosition(start);
    }
}

// Moves the spark and returns true only on the step that ends the flight. Update grants the
// strength on that answer, so one flight gives one bonus.
bool LokisSpell::Step(float deltaTime) {
    if (!flying) return false;
    t += deltaTime * actualSpeed;
    position = LerpClamped(startPos, endPos, t);
    if (Node* n = spark.get()) n->SetWorldPosition(position);
    // The speed grows with each step, so the spark sets off slowly and arrives fast.
    actualSpeed += kLokiSpeedGain;
    if (t <= 1.0f) return false;
    flying = false;
    for (const NodeRef* ps : {&ps1, &ps2}) {
        if (Node* n = ps->get()) {
            if (Particles* p = n->particles()) p->Stop();
        }
    }
    if (Node* n = spark.get()) n->SetActive(false);
    return true;
}

ArtefactsManager::ArtefactsManager(Engine& engine, Node* node) : Behaviour(engine, node) {
    // The newest manager becomes the shared one. It starts disabled, so SwitchOn must enable it
    // before a bolt can be drawn.
    instance = this;
    enabled = false;  // nothing runs yet
    for (std::size_t i = 0; i < artefactSlots.size(); ++i) {
        artefactSlots[i].index = static_cast<int>(i) + 1;
    }
}

ArtefactsManager::~ArtefactsManager() {
    // A manager that has already been replaced must not clear the pointer to its successor.
    if (instance == this) instance = nullptr;
}

void ArtefactsManager::Update(float deltaTime) {
    // The bonus equals the hero's strength at the moment of arrival, so it doubles it: 12 becomes
    // 24.
    if (lokisSpell.Step(deltaTime) && Player::instance != nullptr) {
        SetAddedStrengthToPlayer(Player::instance->strength);
    }
    if (boltOn_) PlayBolts();
    SleepWhenIdle();
}

// Allows a bolt to be drawn for boltFrames updates, and a new call starts that count afresh. The
// effect and the end nodes must be set before the next update, since PlayBolts reads them there.
void ArtefactsManager::SwitchOn() {
    boltOn_ = true;
    count = boltFrames;
    enabled = true;
}

// Triggers the effect again in each update until the count runs out. The end nodes are looked up
// every time through their references.
void ArtefactsManager::PlayBolts() {
    const Node* from = boltFrom_.get();
    switch (currentlyPlaying) {
        case EffectType::lightning:
            if (lightningEffect) lightningEffect->Trigger(from, boltTo_.get());
            break;
        case EffectType::fireball:
            if (fireballEffect) fireballEffect->Trigger(from, boltTo_.get());
            break;
        case EffectType::thorsHammer: {
            // Bolt and target are paired by position, and a pair with either side missing is
            // skipped. With two monsters found, only two bolts are drawn.
            BoltEffect* bolts[3] = {lightningEffect, lightningEffect2, lightningEffect3};
            MonsterLocation* targets[3] = {hitMonster1, hitMonster2, hitMonster3};
            for (int i = 0; i < 3; ++i) {
                if (bolts[i] != nullptr && targets[i] != nullptr) {
                    bolts[i]->Trigger(from, TileNode(targets[i]));
                }
            }
            break;
        }
        case EffectType::nothing:
            break;
    }
    count -= 1;
    if (count <= 0) {
        currentlyPlaying = EffectType::nothing;
        boltOn_ = false;
    }
}

// A positive value grants a bonus and remembers its size; zero or less takes back exactly what was
// granted. If 12 was added, 12 is removed later, even if the hero's strength has changed in
// between.
void ArtefactsManager::SetAddedStrengthToPlayer(int value) {
    if (value > 0) {
        // A second boost while one runs would be removed as one amount: it is not stacked.
        if (addedStrengthToPlayer_ != 0) return;
        addedStrengthToPlayer_ = value;
        if (RewardsManager::instance) {
            RewardsManager::instance->RewardStrength(value);
        } else if (Player::instance) {
            Player::instance->strength += value;
        }
        return;
    }
    // The amount is copied and cleared before the strength is changed, so a second call finds
    // nothing left to take away.
    const int added = addedStrengthToPlayer_;
    addedStrengthToPlayer_ = 0;
    bonusInExchange_ = false;
    if (added == 0) return;
    if (RewardsManager::instance) {
        RewardsManager::instance->RewardStrength(-added);
    } else if (Player::instance) {
        Player::instance->strength -= added;
    }
}

// Plain search through the list, needed for an artefact that does not stand at position index - 1.
const Artefact* ArtefactsManager::FindArtefactByWalk(int _index) const {
    for (const Artefact& a : artefacts) {
        if (a.index == _index) return &a;
    }
    return nullptr;
}

// Leaves the search to the const version. Dropping const is allowed because this object is itself
// not const.
Artefact* ArtefactsManager::FindArtefactByIndex(int _index) {
    return const_cast<Artefact*>(std::as_const(*this).FindArtefactByIndex(_index));
}

// Gives nullptr for a wrong slot number, a hero out of range, an empty slot (0), an index without
// an artefact, and an artefact still locked at level 0. Callers can thus treat every result that
// is not null as usable.
const Artefact* ArtefactsManager::ArtefactInSlot(int _slot) const {
    const PerHero<std::uint8_t>* field = SlotField(_slot);
    const int hero = Globals::playerStats.selectedChar;
    if (field == nullptr || hero < 1 || hero > NumberOfHeroes) return nullptr;
    const int index = (*field)[static_cast<std::size_t>(hero) - 1];
    if (index == 0) return nullptr;
    const Artefact* a = FindArtefactByIndex(index);
    return a != nullptr && a->unlocked() ? a : nullptr;
}

const Artefact* ArtefactsManager::DetermineArtefactInSlot(int _equippedArtefact,
                                                          ArtefactPower _power) const {
    if (_equippedArtefact == 0) return nullptr;
    const Artefact* a = FindArtefactByIndex(_equippedArtefact);
    if (a == nullptr || !a->unlocked() || a->artefactPower != _power) return nullptr;
    return a;
}

// If two slots hold the same power, the lower slot is returned.
const Artefact* ArtefactsManager::DoIHaveArfetact(ArtefactPower _artefactType) const {
    for (int slot = 1; slot <= 4; ++slot) {
        const Artefact* a = ArtefactInSlot(slot);
        if (a != nullptr && a->artefactPower == _artefactType) return a;
    }
    return nullptr;
}

bool ArtefactsManager::CanArtefactBeUpgraded(const Artefact& _artefact) const {
    return Globals::playerStats.gold >= Calculations::ArtefactUpgradeRequiredGold(_artefact) &&
           _artefact.level() < Globals::maxArtefactLevel;
}

// Must run once the levels are loaded and again when they change. Until then the probability is
// -1, and no chance roll can pass it.
void ArtefactsManager::RefreshArtefacts() {
    for (Artefact& a : artefacts) a.Refresh();
}

void ArtefactsManager::RefreshArtefactSlots() {
    for (ArtefactSlot& slot : artefactSlots) slot.Refresh(true);
}

// Builds the flags anew from the four slots, so an artefact that was taken off leaves no flag
// behind. ActionsPerTurn relies on them.
void ArtefactsManager::RefreshArtefactsStates() {
    poisonArtefactEquipped = clickableArtefactEquipped = countDownArtefactEquipped = false;
    stunArtefactEquipped = hitNewlyAppearedEquipped = seeingEyeEquipped = false;
    for (int slot = 1; slot <= 4; ++slot) {
        const Artefact* a = ArtefactInSlot(slot);
        if (a == nullptr) continue;
        const ArtefactPower p = a->artefactPower;
        if (p == ArtefactPower::p4_poison) poisonArtefactEquipped = true;
        if (a->triggeredByPlayer) clickableArtefactEquipped = true;
        if (a->countDown) countDownArtefactEquipped = true;
        if (p == ArtefactPower::p7_stun || p == ArtefactPower::p18_massStun) {
            stunArtefactEquipped = true;
        }
        if (p == ArtefactPower::p11_hitNewlyAppearedMonsters) hitNewlyAppearedEquipped = true;
        if (p == ArtefactPower::p12_seeingEye) seeingEyeEquipped = true;
    }
    // A change of equipment also ends a running strength bonus.
    SetAddedStrengthToPlayer(0);
}

void ArtefactsManager::FireArtefactsWithPower(ArtefactPower _power, MonsterLocation* _monster) {
    // Asked several times per blow and mostly in vain: the slots are read once, and without an
    // equipped artefact of the power nothing further is done (and nothing drawn).
    artefactsToFire = {};
    const PlayerStats& ps = Globals::playerStats;
    const int hero = ps.selectedChar;
    if (hero < 1 || hero > NumberOfHeroes) return;
    const std::size_t h = static_cast<std::size_t>(hero) - 1;
    // Kept in slot order, so that position i here, in artefactsToFire and in artefactSlots means
    // the same button.
    const std::uint8_t equipped[4] = {ps.equippedArtefact1[h], ps.equippedArtefact2[h],
                                      ps.equippedArtefact3[h], ps.equippedArtefact4[h]};
    bool any = false;
    for (std::size_t i = 0; i < artefactsToFire.size(); ++i) {
        if (equipped[i] == 0) continue;
        const Artefact* a = FindArtefactByIndex(equipped[i]);
        if (a == nullptr || a->artefactPower != _power || !a->unlocked()) continue;
        artefactsToFire[i] = a;
        any = true;
    }
    if (!any) return;
    for (std::size_t i = 0; i < artefactsToFire.size(); ++i) {
        const Artefact* a = artefactsToFire[i];
        if (a == nullptr) continue;
        // Each matching artefact gets its own roll. With a probability of 30 a draw of 29.9 fires
        // and 30.0 does not; at 0 or less it cannot fire.
        if (!(Random::Rules().Range(0.0f, 100.0f) < a->probability)) continue;
        artefactSlots[i].ArtefactFiredEffect();
        FireEffect(*a, artefactSlots[i], _monster);
    }
}

// Collects the equipped powers in one number with a bit for each, so a hook can test several
// powers after a single read of the slots. Empty slots and locked artefacts set no bit, as in
// ArtefactInSlot.
std::uint32_t ArtefactsManager::EquippedPowers() const {
    const PlayerStats& ps = Globals::playerStats;
    const int hero = ps.selectedChar;
    if (hero < 1 || hero > NumberOfHeroes) return 0;
    const std::size_t h = static_cast<std::size_t>(hero) - 1;
    const std::uint8_t equipped[4] = {ps.equippedArtefact1[h], ps.equippedArtefact2[h],
                                      ps.equippedArtefact3[h], ps.equippedArtefact4[h]};
    // Asked several times per blow. The list and the level bytes are read once here: the walk
    // for an entry out of its place is out of line, after which they would be read again.
    const Artefact* placed = artefacts.data();
    const std::size_t placedCount = artefacts.size();
    const std::uint8_t* levels = ps.artefacts.data();
    const std::size_t levelCount = ps.artefacts.size();
    std::uint32_t powers = 0;
    for (const std::uint8_t index : equipped) {
        if (index == 0) continue;
        // Artefact 5 is expected at position 4. If it stands there no search is needed, otherwise
        // the list is walked.
        const Artefact* a = index <= placedCount && placed[index - 1].index == index
                                ? &placed[index - 1]
                                : FindArtefactByWalk(index);
        // The level byte of the artefact's own index, as Artefact::unlocked reads it.
        if (a == nullptr || a->index < 1 || static_cast<std::size_t>(a->index) > levelCount ||
            levels[a->index - 1] == 0) {
            continue;
        }
        const int power = static_cast<int>(a->artefactPower);
        // The result has 32 bits, so a power outside 0 to 31 is left out.
        if (power >= 0 && power < 32) powers |= PowerBit(a->artefactPower);
    }
    return powers;
}

void ArtefactsManager::DelayedText(const MonsterLocation& monster, const char* text) {
    // The wait only changes the look, so it draws from the cosmetic stream.
    const float delay = Random::Cosmetic().Range(kTextDelayMin, kTextDelayMax);
    // The tile is taken now, so the text can still appear there after the monster has gone. The
    // tile itself must last through the wait.
    const Location* tile = monster.location;
    engine().scheduler.Steps(*this).Wait(delay).Then([tile, text] {
        if (MonstersManager::instance) {
            MonstersManager::instance->ShowHitInfo(tile, 0, text, false, Color::White(), false);
        }
    });
}

}  // namespace ashgrove

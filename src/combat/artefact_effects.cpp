// What the artefact powers do: the fight hooks in their order, the effects of a firing, the
// tapped powers with their waiting target, and the per-turn actions.
#include <cstdint>

#include "combat/artefacts_manager.h"
#include "combat/monster_location.h"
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

constexpr float kReflectDelay = 0.15f;
constexpr int kStunTurns = 4;
constexpr const char* kCriticalText = "    critical";
constexpr const char* kDrainText = "    strength drain";
constexpr const char* kReflectedText = "    reflected";
constexpr const char* kDoubleStrikeText = "    double strike";
constexpr const char* kShadowStrikeText = "    shadow strike";
constexpr const char* kStrengthBoostText = "    strength boost";

SoundManager* Sound() {
    return SoundManager::instance;
}
void ArtefactSound() {
    if (Sound()) Sound()->PlaySoundArtefactFired();
}
void LightningSound() {
    if (Sound()) Sound()->PlaySoundLightningCritical();
}

// A starting HP of zero or less counts as 1, so the divisions that use this never divide by zero.
float StartingHP(const MonsterLocation& m) {
    return static_cast<float>(m.monsterInitialHP > 0 ? m.monsterInitialHP : 1);
}
// Turns a damage amount into a percentage of the monster's starting HP, not of what it has left.
// 30 against a starting 120 gives 25 + 1 = 26. The extra point keeps a small hit from rounding
// away: 1 against 300 rounds to 0 and becomes 1.
float PercentPlusOne(float amount, const MonsterLocation& m) {
    return static_cast<float>(Calculations::Round(amount / StartingHP(m) * 100.0f) + 1);
}
// Common path for the hits that artefacts deal to a single monster. The callback keeps a bare
// pointer to the location, so the location must still exist when WasHit runs it.
void HitFor(MonsterLocation& m, float percent) {
    MonsterLocation* self = &m;
    m.WasHit(
        false, [self] { self->FinishAttackOnMonster(); }, false, percent);
}
// A location outlives its monster, so a valid pointer alone does not mean there is something to
// hit.
bool HoldsMonster(const MonsterLocation* m) {
    return m != nullptr && m->monster != nullptr;
}
Node* TileNode(const MonsterLocation* m) {
    return m != nullptr && m->location != nullptr ? m->location->rt.get() : nullptr;
}
AreaManager* Floor() {
    return AreaManager::instance;
}
// The rewards manager is preferred when there is one; the hero's HP is changed directly only
// without it, so the amount is never added by both routes.
void RewardHP(int amount) {
    if (RewardsManager::instance) {
        RewardsManager::instance->RewardHP(amount);
    } else if (Player::instance) {
        Player::instance->HP += amount;
    }
}

}  // namespace

// Runs one power after FireArtefactsWithPower has passed its chance roll. The slot's button
// becomes the start of any bolt. The strength must have been filled by Refresh, since it is -1
// before that. Tapped powers such as p6 and p16 reach the default case and do nothing here,
// because PrepareClickableArtefact handles them.
void ArtefactsManager::FireEffect(const Artefact& artefact, ArtefactSlot& slot,
                                  MonsterLocation* monster) {
    const int s = artefact.strength;
    boltFrom_ = slot.slotButton;
    switch (artefact.artefactPower) {
        case ArtefactPower::p1_criticalStrike:
            // Multiplies the shared strength of the current blow, so a power fired later in the
            // same blow sees the raised value. With strength 10 and s = 2, the hammer works from
            // 20.
            Globals::actualPlayersStrength *= s;
            LightningSound();
            if (monster != nullptr) {
                DelayedText(*monster, kCriticalText);
                boltTo_ = NodeRef(TileNode(monster));
            }
            currentlyPlaying = EffectType::lightning;
            SwitchOn();
            break;
        case ArtefactPower::p2_reduceEnemySTR:
            if (!HoldsMonster(monster)) break;
            // The drain stops at 1: strength 5 less 3 leaves 2, while 5 less 7 leaves 1 and not
            // -2.
            monster->monsterStrength =
                monster->monsterStrength - s < 1 ? 1 : monster->monsterStrength - s;
            monster->RefreshStats(true, true);
            ArtefactSound();
            DelayedText(*monster, kDrainText);
            break;
        case ArtefactPower::p3_healAfterAttack: {
            const int hero = Globals::playerStats.selectedChar;
            // The heal is a percentage of the chosen hero's stored HP plus the total armour. With
            // s = 10, HP 80 and armour 20 it gives 10. A hero number out of range counts as 0 HP,
            // which also keeps the array index valid.
            const int base = hero >= 1 && hero <= NumberOfHeroes
                                 ? Globals::playerStats.HP[static_cast<std::size_t>(hero) - 1]
                                 : 0;
            const int armour = Player::instance ? Player::instance->ArmorPowerTotal() : 0;
            RewardHP(Calculations::Round(static_cast<float>(s) / 100.0f *
                                         static_cast<float>(base + armour)));
            ArtefactSound();
            break;
        }
        case ArtefactPower::p4_poison:
            if (!HoldsMonster(monster)) break;
            monster->SetPoisoned(true);
            ArtefactSound();
            break;
        case ArtefactPower::p5_reflectAttack:
            if (HoldsMonster(monster)) Reflect(*monster);
            break;
        case ArtefactPower::p7_stun:
            if (!HoldsMonster(monster)) break;
            monster->SetStunnedFor(kStunTurns);
            ArtefactSound();
            break;
        case ArtefactPower::p8_doubleHit:
            if (!HoldsMonster(monster)) break;
            // The second strike uses the shared strength as it stands now: 15 against a starting
            // 60 HP gives 25 + 1 = 26 percent.
            HitFor(*monster,
                   PercentPlusOne(static_cast<float>(Globals::actualPlayersStrength), *monster));
            ArtefactSound();
            DelayedText(*monster, kDoubleStrikeText);
            break;
        case ArtefactPower::p10_hitMonstersAround:
            // Neighbours are hit with the hero's own strength and not with actualPlayersStrength,
            // so the factor of a critical strike is not passed on to them.
            if (monster != nullptr && monster->location != nullptr && Floor() != nullptr) {
                Floor()->HitMonstersAround(*monster->location,
                                           Player::instance ? Player::instance->strength : 0);
            }
            ArtefactSound();
            break;
        case ArtefactPower::p11_hitNewlyAppearedMonsters:
            if (monster != nullptr) HitNewlyAppeared(*monster);
            break;
        case ArtefactPower::p14_block:
            // This only raises a flag on the hero, so it has to happen before the blow is
            // resolved. That is why p14 is fired from the hook that precedes the hit.
            if (Player::instance) Player::instance->attackBlocked = true;
            break;
        case ArtefactPower::p17_shield:
            if (Player::instance) Player::instance->SetArtefactShield(artefact);
            break;
        case ArtefactPower::p18_massStun:
            // The second argument tells the uses of this call apart: 3 when the mass stun fires, 2
            // for the tapped demoralize, and 1 for the action of every turn.
            if (Floor()) Floor()->DoSomethingWithAllEnemies(&artefact, 3, monster);
            break;
        case ArtefactPower::p19_thorsHammer:
            if (monster != nullptr) ThorsHammer(artefact, *monster);
            break;
        case ArtefactPower::p20_lokisSpell:
            if (monster != nullptr) StartLoki(*monster);
            break;
        default:
            break;
    }
}

// Turns the monster's own strength back on it, scaled by a random factor. Strength 20, a starting
// HP of 100 and a draw of 1.5 give 0.3, so a hit of 31 percent. The draw comes from the rules
// stream because it changes the outcome of the fight. The percentage is fixed before the wait, so
// a later strength drain does not alter it.
void ArtefactsManager::Reflect(MonsterLocation& monster) {
    const float k = Random::Rules().Range(1.1f, 2.0f) *
                    static_cast<float>(monster.monsterStrength) / StartingHP(monster);
    const int percent = Calculations::Round(k * 100.0f) + 1;
    MonsterLocation* m = &monster;
    // The monster may die in the meantime (another power, an area hit): no hit on an empty slot.
    engine().scheduler.Steps(monster.Watch()).Wait(kReflectDelay).Then([m, percent] {
        if (!HoldsMonster(m) || m->monsterHP <= 0) return;
        HitFor(*m, static_cast<float>(percent));
        ArtefactSound();
    });
    // Queued at once with its own random wait, so the text may show before or after the hit
    // itself.
    DelayedText(monster, kReflectedText);
}

// The shown monster takes the full hit and the others in its line take about half. With strength
// 40 and a starting HP of 80 that is 51 percent and 26 percent. The line's share is worked out
// from this monster's HP, not from that of each monster in the line. On a tile without a monster
// only the sound and the text follow.
void ArtefactsManager::HitNewlyAppeared(MonsterLocation& monster) {
    if (HoldsMonster(&monster)) {
        const float a = static_cast<float>(Globals::actualPlayersStrength);
        const float koef =
            static_cast<float>(Calculations::Round(a / StartingHP(monster) * 50.0f) + 1);
        HitFor(monster, PercentPlusOne(a, monster));
        if (Floor() != nullptr && monster.location != nullptr) {
            Floor()->HitMonstersInLine(*monster.location, nullptr, koef);
        }
    }
    ArtefactSound();
    DelayedText(monster, kShadowStrikeText);
}

// Strikes up to three monsters with a share of the current strength. An artefact strength of 50
// and a hero's 30 give 15, which is 26 percent for a target that started with 60 HP. Each target
// gets its own percentage.
void ArtefactsManager::ThorsHammer(const Artefact& artefact, MonsterLocation& monster) {
    const float x = static_cast<float>(artefact.strength) * 0.01f *
                    static_cast<float>(Globals::actualPlayersStrength);
    // Cleared first, so that no target of an earlier throw remains when there is no floor or fewer
    // than three monsters are found. They are members because PlayBolts still needs them in later
    // frames.
    hitMonster1 = hitMonster2 = hitMonster3 = nullptr;
    if (Floor()) Floor()->GetMonsters(&monster, hitMonster1, hitMonster2, hitMonster3);
    for (MonsterLocation* target : {hitMonster1, hitMonster2, hitMonster3}) {
        // An earlier bolt may already have killed a monster that held a key or treasure.
        if (HoldsMonster(target)) HitFor(*target, PercentPlusOne(x, *target));
    }
    LightningSound();
    currentlyPlaying = EffectType::thorsHammer;
    SwitchOn();
}

// Sends the spark from the tile to the first strength icon. The strength itself is not granted
// here but in Update, when the spark arrives. The monster must still be in its slot at this point,
// otherwise no spark starts and no bonus follows.
void ArtefactsManager::StartLoki(MonsterLocation& monster) {
    if (HoldsMonster(&monster)) {
        Vec3 start;
        if (const Node* tile = TileNode(&monster)) start = tile->WorldPosition();
        Vec3 end;
        if (ObjectLinks::instance && !ObjectLinks::instance->strengthIconsText.empty()) {
            if (const Node* icon = ObjectLinks::instance->strengthIconsText[0].get()) {
                end = icon->WorldPosition();
            }
        }
        StartLokisSpark(start, end);
    }
    ArtefactSound();
    DelayedText(monster, kStrengthBoostText);
}

void ArtefactsManager::CheckArtefactsBeforePlayersAttack(MonsterLocation& _monster) {
    // Read once and shared by the four checks below. The critical strike comes first because the
    // hammer takes its damage from the strength that the critical has multiplied.
    const std::uint32_t equipped = EquippedPowers();
    FireIfEquipped(equipped, ArtefactPower::p1_criticalStrike, &_monster);
    FireIfEquipped(equipped, ArtefactPower::p2_reduceEnemySTR, &_monster);
    FireIfEquipped(equipped, ArtefactPower::p17_shield, &_monster);
    FireIfEquipped(equipped, ArtefactPower::p19_thorsHammer, &_monster);
}

void ArtefactsManager::CheckArtefactsAfterPlayersAttack(MonsterLocation& _monster) {
    MonsterLocation* m = &_monster;
    const std::uint32_t equipped = EquippedPowers();
    FireIfEquipped(equipped, ArtefactPower::p3_healAfterAttack, m);
    // Poison, stun and mass stun are tried in this order, and the next is tried only while the
    // monster is neither poisoned nor stunned. A monster that was already in one of these states
    // is offered none of them. The heal and the hit on the neighbours stand outside this chain.
    if (!m->poisoned()) {
        bool done = false;
        if (m->stunnedFor() <= 0) {
            FireIfEquipped(equipped, ArtefactPower::p4_poison, m);
            done = m->poisoned();
        }
        if (!done && m->stunnedFor() <= 0) {
            FireIfEquipped(equipped, ArtefactPower::p7_stun, m);
            done = m->poisoned();
        }
        if (!done && m->stunnedFor() <= 0) {
            FireIfEquipped(equipped, ArtefactPower::p18_massStun, m);
        }
    }
    FireIfEquipped(equipped, ArtefactPower::p10_hitMonstersAround, m);
}

void ArtefactsManager::CheckArtefactsBeforePlayersBeingHit(MonsterLocation* _monster) {
    if (_monster == nullptr) return;
    FireIfEquipped(EquippedPowers(), ArtefactPower::p14_block, _monster);
}

void ArtefactsManager::CheckArtefactsAfterPlayersBeingHit(MonsterLocation* _monster) {
    if (_monster == nullptr) return;
    const std::uint32_t equipped = EquippedPowers();
    // The reflect is started first but lands later, because its hit waits while the double strike
    // hits at once. If the double strike has emptied the slot by then, the delayed reflect finds
    // no monster and does nothing.
    FireIfEquipped(equipped, ArtefactPower::p5_reflectAttack, _monster);
    // The reflect is delayed, but a monster gone already gets no double strike.
    if (HoldsMonster(_monster)) FireIfEquipped(equipped, ArtefactPower::p8_doubleHit, _monster);
}

void ArtefactsManager::CheckArtefactsAfterMonsterDies(MonsterLocation& _monsterLocation) {
    FireIfEquipped(EquippedPowers(), ArtefactPower::p20_lokisSpell, &_monsterLocation);
}

void ArtefactsManager::CheckArtefactsWhenLocationShown(Location& _location) {
    FireIfEquipped(EquippedPowers(), ArtefactPower::p11_hitNewlyAppearedMonsters,
                   &_location.monsterLocation);
}

// Starts a tapped power without any chance roll. The fireball and the instant death only remember
// themselves and wait for FireClickableArtefact to bring a target; the others act immediately. The
// count-down of a slot also comes here for its automatic heal.
void ArtefactsManager::PrepareClickableArtefact(ArtefactSlot& _artefactSlot) {
    const Artefact* a = _artefactSlot.artefact();
    if (a == nullptr) return;
    const int s = a->strength;
    switch (a->artefactPower) {
        case ArtefactPower::p6_fireball:
        case ArtefactPower::p22_instant_death:
            if (DungeonMessage::instance)
                DungeonMessage::instance->Show(selectTargetText, 0, "", false);
            if (Node* t = selectMonsterText.get()) t->SetActive(true);
            // The artefact and its slot are kept as pointers until LocationClicked clears them, so
            // the artefact list must not be rebuilt while a target is awaited.
            artefactReadyToFire = a;
            tappedArtefactSlot = &_artefactSlot;
            break;
        case ArtefactPower::p9_demoralize:
            ArtefactSound();
            if (Floor()) Floor()->DoSomethingWithAllEnemies(a, 2);
            break;
        case ArtefactPower::p12_seeingEye:
            // Strength is a number of turns here. With 3, the third ActionsPerTurn brings the
            // count to 0 and hides the enemies again. A new use replaces what is left of the old
            // count.
            seeingEyeCountDown = s;
            if (Floor()) Floor()->ShowHideEnemies(true);
            ArtefactSound();
            break;
        case ArtefactPower::p15_massAttack:
            if (Floor()) Floor()->HitAllMOnsters(0, a);
            break;
        case ArtefactPower::p16_heal:
            // A fixed number of HP, unlike p3, whose strength is a percentage.
            RewardHP(s);
            if (Sound()) Sound()->PlaySoundHealth();
            break;
        default:
            break;
    }
}

// Fires the waiting power at the chosen monster. On an empty tile it returns and leaves the power
// waiting; only LocationClicked ends the wait.
void ArtefactsManager::FireClickableArtefact(MonsterLocation& _monster) {
    const Artefact* a = artefactReadyToFire;
    if (a == nullptr || !HoldsMonster(&_monster)) return;
    const ArtefactPower p = a->artefactPower;
    if (p != ArtefactPower::p6_fireball && p != ArtefactPower::p22_instant_death) return;
    // Instant death asks for exactly the HP that is left. With 40 of 100 left the hit is 41
    // percent, so the added point puts it just over what is needed.
    const float amount = static_cast<float>(
        p == ArtefactPower::p22_instant_death ? _monster.monsterHP : a->strength);
    boltFrom_ = tappedArtefactSlot != nullptr ? tappedArtefactSlot->slotButton : NodeRef();
    boltTo_ = NodeRef(TileNode(&_monster));
    currentlyPlaying = EffectType::fireball;
    SwitchOn();
    HitFor(_monster, PercentPlusOne(amount, _monster));
}

// Ends the choice of a target whether or not a shot was fired. It has to come after
// FireClickableArtefact, which reads both pointers. A bolt already started goes on, since it keeps
// its own node references.
void ArtefactsManager::LocationClicked() {
    if (Node* t = selectMonsterText.get()) t->SetActive(false);
    artefactReadyToFire = nullptr;
    tappedArtefactSlot = nullptr;
}

// Takes the bonus away only if it was there when the exchange began. A bonus won by a kill during
// this exchange has not been marked yet, so it stays for the next one.
void ArtefactsManager::CheckAddedStrength() {
    if (bonusInExchange_) SetAddedStrengthToPlayer(0);
}

void ArtefactsManager::ActionsPerTurn(bool _fromFight) {
    // These flags come from RefreshArtefactsStates and spare the walk over the slots when no
    // equipped artefact acts per turn. They must be refreshed after each change of equipment, or a
    // new artefact would not count its turns.
    const bool any = poisonArtefactEquipped || clickableArtefactEquipped || stunArtefactEquipped ||
                     seeingEyeEquipped || countDownArtefactEquipped;
    if (any) {
        for (ArtefactSlot& slot : artefactSlots) {
            const Artefact* a = slot.artefact();
            if (a == nullptr) continue;
            if (a->triggeredByPlayer || a->countDown) slot.CountDown();
            const ArtefactPower p = a->artefactPower;
            if (p == ArtefactPower::p4_poison && Floor()) Floor()->HitAllMOnsters(a->strength, a);
            if ((p == ArtefactPower::p7_stun || p == ArtefactPower::p18_massStun) && Floor()) {
                Floor()->DoSomethingWithAllEnemies(a, 1);
            }
        }
        // Enemies are hidden only on the step from 1 to 0, so a count already at 0 does not hide
        // them again each turn.
        if (seeingEyeCountDown > 0) {
            seeingEyeCountDown -= 1;
            if (seeingEyeCountDown == 0 && Floor()) Floor()->ShowHideEnemies(false);
        }
    }
    // The hero's rage and shield turns run down whether or not an artefact is equipped, and each
    // stops at 0.
    if (Player* hero = Player::instance) {
        if (hero->rage1() > 0) hero->SetRage1(hero->rage1() - 1);
        if (hero->rage2() > 0) hero->SetRage2(hero->rage2() - 1);
        if (hero->shield1() > 0) hero->SetShield1(hero->shield1() - 1);
    }
    // A turn spent outside a fight uses the bonus up.
    if (!_fromFight && addedStrengthToPlayer_ > 0) SetAddedStrengthToPlayer(0);
    // The exchange about to start uses the bonus; its end takes it away.
    if (_fromFight) bonusInExchange_ = addedStrengthToPlayer_ > 0;
}

}  // namespace ashgrove

// A tile's spell going off: its sound and one of its effects at the tile, then the power (the
// bomb, the poison trap, the two rages, the frost armour), and the tile left empty.
#include <cstddef>
#include <string>

#include "combat/fight_manager.h"
#include "combat/monsters_manager.h"
#include "combat/player.h"
#include "core/calculations.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "dungeon/area_manager.h"
#include "dungeon/dungeon_message.h"
#include "dungeon/encounters/encounter_figures.h"
#include "dungeon/location.h"
#include "dungeon/spell.h"
#include "platform/random.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

constexpr const char* kPoisonTrapText = "    poison trap";
constexpr const char* kRage1Text = "Zombie rage: strength +50% for 10 turns";
constexpr const char* kRage2Text = "Berserk rage: strength +75% for 20 turns";
constexpr const char* kShieldText = "Frost armor: shield {0} for 15 turns";
constexpr int kRage1Turns = 10;
constexpr int kRage2Turns = 20;
constexpr int kShieldTurns = 15;

void Message(const std::string& text) {
    if (DungeonMessage* line = DungeonMessage::instance) line->Show(text, 0, std::string(), false);
}

std::string WithNumber(const std::string& text, int number) {
    std::string out = text;
    const std::size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, Helpers::NumberToString(number));
    return out;
}

void PlaySpellSound(const Spell& spell) {
    if (spell.sound.empty()) return;
    SoundManager* sound = SoundManager::instance;
    const SpecialEncountersManager* scene = SpecialEncountersManager::instance;
    if (sound == nullptr || scene == nullptr) return;
    if (AudioClipRef clip = scene->SpellSound(spell.sound)) sound->PlayOtherSound(clip);
}

// Which effect plays is a look, not a rule: it draws from the cosmetic stream.
void PlaySpellEffect(const Spell& spell, const Location& tile) {
    if (spell.effectPS.empty()) return;
    const int count = static_cast<int>(spell.effectPS.size());
    const int pick = Random::Cosmetic().Range(0, count);
    const SpecialEncountersManager* scene = SpecialEncountersManager::instance;
    Node* effect = scene != nullptr
                       ? scene->SpellEffect(spell.effectPS[static_cast<std::size_t>(pick)])
                       : nullptr;
    const Node* at = tile.rt.get();
    if (effect == nullptr || at == nullptr) return;
    effect->SetWorldPosition(at->WorldPosition());
    effect->SetActive(true);
    if (effect->particles() != nullptr) effect->particles()->Play();
}

int SelectedHeroHP() {
    const int hero = Globals::playerStats.selectedChar;
    if (hero < 1 || hero > static_cast<int>(Globals::playerStats.HP.size())) return 0;
    return Globals::playerStats.HP[static_cast<std::size_t>(hero - 1)];
}

// The end of the trap's blow. An exchange of blows still running (the cloud was uncovered
// while a monster was being fought) ends itself and handles a death then; ending it here would
// cut its blows short and lose its kill.
void FinishTrapBlow() {
    FightManager* fight = FightManager::instance;
    if (fight != nullptr && !fight->fighting()) fight->FinishAttack();
}

void PoisonTrap(const Location& tile) {
    const float share = Random::Rules().Range(0.06f, 0.09f);
    const int damage = Calculations::Round(share * static_cast<float>(SelectedHeroHP()));
    if (MonstersManager* monsters = MonstersManager::instance) {
        monsters->ShowHitInfo(&tile, 0, kPoisonTrapText, false, Color::White(), false);
    }
    if (Player* hero = Player::instance) hero->HitPlayer(damage, FinishTrapBlow, true, nullptr);
}

void FirePower(ArtefactPower power, const Location& tile) {
    Player* hero = Player::instance;
    switch (power) {
        case ArtefactPower::p10_hitMonstersAround:
            if (AreaManager* area = AreaManager::instance) {
                area->HitMonstersAround(tile, Calculations::BombPower());
            }
            break;
        case ArtefactPower::malus01_poisonCloud:
            PoisonTrap(tile);
            break;
        case ArtefactPower::spell_rage1:
            if (hero != nullptr) hero->SetRage1(kRage1Turns);
            Message(kRage1Text);
            break;
        case ArtefactPower::spell_rage2:
            if (hero != nullptr) hero->SetRage2(kRage2Turns);
            Message(kRage2Text);
            break;
        case ArtefactPower::spell_shield1:
            if (hero != nullptr) hero->SetShield1(kShieldTurns);
            Message(WithNumber(kShieldText, Calculations::Shield()));
            break;
        default:
            break;
    }
}

}  // namespace

void Location::FireSpell() {
    if (const Spell* held = spell) {
        PlaySpellSound(*held);
        PlaySpellEffect(*held, *this);
        FirePower(held->spellPower, *this);
    }
    Clear(false);
}

}  // namespace ashgrove

#include "dungeon/encounters/well.h"

#include "combat/fight_manager.h"
#include "combat/player.h"
#include "core/calculations.h"
#include "core/globals.h"
#include "dungeon/location.h"
#include "platform/random.h"
#include "progression/rewards_manager.h"
#include "ui/motion/menu_window.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

int HeroBaseHP() {
    const int hero = Globals::playerStats.selectedChar;
    if (hero < 1 || hero > NumberOfHeroes) return 0;
    return Globals::playerStats.HP[static_cast<std::size_t>(hero - 1)];
}

// The end of the hurting blow. An exchange of blows that is still running (the well was drunk
// while a monster was being fought, or a fight began during the blow) ends itself and handles
// a death then; ending it here would cut its blows short and lose its kill.
void FinishWellBlow() {
    FightManager* fight = FightManager::instance;
    if (fight != nullptr && !fight->fighting()) fight->FinishAttack();
}

}  // namespace

SpecialEncounterWell::SpecialEncounterWell() {
    instance = this;
}

SpecialEncounterWell::~SpecialEncounterWell() {
    if (instance == this) instance = nullptr;
}

int SpecialEncounterWell::HurtAmount(float _draw, int _hp) {
    return Calculations::Round(_draw * static_cast<float>(_hp));
}

int SpecialEncounterWell::HealAmount(float _draw, int _hp) {
    const int h = Calculations::Round(_draw * static_cast<float>(_hp));
    return h < 6 ? smallestHeal : h;
}

void SpecialEncounterWell::Show(Location& _location) {
    if (open_) return;
    open_ = true;
    if (SoundManager::instance != nullptr) SoundManager::instance->PlayUITapSound();
    location = &_location;
    if (window != nullptr) {
        window->Show();
    } else if (Node* root = wellWindow.get()) {
        root->SetActive(true);
    }
}

void SpecialEncounterWell::DrinkFormTheWell() {
    // Once per well: the buttons stay on while the window fades out.
    if (!open_) return;
    auto& rng = Random::Rules();
    const int hp = HeroBaseHP();
    if (rng.Value() > hurtChance) {
        const int damage = HurtAmount(rng.Range(hurtFrom, hurtTo), hp);
        if (Player::instance != nullptr) {
            Player::instance->HitPlayer(damage, FinishWellBlow, true, nullptr);
        }
    } else {
        const int heal = HealAmount(rng.Range(healFrom, healTo), hp);
        if (RewardsManager::instance != nullptr) RewardsManager::instance->RewardHP(heal);
        if (SoundManager::instance != nullptr) SoundManager::instance->PlaySoundHealth();
    }
    Hide();
}

void SpecialEncounterWell::Hide() {
    if (!open_) return;
    open_ = false;
    if (location != nullptr) location->SetEventTrigger(false, tileTapsOffDelay);
    if (window != nullptr) {
        window->Hide();
    } else if (Node* root = wellWindow.get()) {
        root->SetActive(false);
    }
}

}  // namespace ashgrove

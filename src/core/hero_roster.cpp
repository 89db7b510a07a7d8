/*
 * Answers which heroes may be played, bought or selected from the progress record in Globals and
 * the price held in each hero's equipment record. Hero numbers are checked before they index a
 * per-hero array. UnlockState builds on CanPlay, and NotYetText on UnlockState, so the answers
 * agree.
 */
#include "core/hero_roster.h"

#include <cstddef>

#include "core/calculations.h"
#include "core/globals.h"
#include "ui/equip_character.h"

namespace ashgrove {
namespace {

bool ValidHero(int hero) {
    return hero >= 1 && hero <= Globals::NumberOfCharacters;
}

std::size_t Slot(int hero) {
    return static_cast<std::size_t>(hero - 1);
}

}  // namespace

bool HeroRoster::CanPlay(int hero) {
    if (!ValidHero(hero)) return false;
    // Hero 1 is unlocked from the first start; loading forces its flag, the rule holds anyway.
    return hero == 1 || Globals::playerStats.unlockedCharacter[Slot(hero)] == 1;
}

HeroUnlockState HeroRoster::UnlockState(int hero) {
    HeroUnlockState state;
    if (!ValidHero(hero)) return state;
    state.requiredFinishedDungeon = Globals::charactersUnlockAfterDungeon[Slot(hero)];
    const EquipCharacter& record = Calculations::HeroRecord(hero);
    state.unlockCurrency = record.unlockCurrency;
    state.unlockAmount = record.unlockAmount;
    // CanPlay comes first, so an unlocked hero stays playable whatever dungeon it requires. For a
    // locked hero requiring 10, 9 finished dungeons give notYet and 10 give canUnlock.
    if (CanPlay(hero)) {
        state.lock = HeroLock::playable;
    } else if (state.requiredFinishedDungeon > Globals::playerStats.finishedDungeon) {
        state.lock = HeroLock::notYet;
    } else {
        state.lock = HeroLock::canUnlock;
    }
    return state;
}

std::string HeroRoster::NotYetText(int hero, const std::string& availableAfterText) {
    return availableAfterText + " " + std::to_string(UnlockState(hero).requiredFinishedDungeon);
}

// The selection may land on a locked hero, since CanPlay is not asked here.
bool HeroRoster::ChangeSelected(int step) {
    const int next = Globals::playerStats.selectedChar + step;
    if ((step != -1 && step != 1) || !ValidHero(next)) return false;
    Globals::playerStats.selectedChar = next;
    return true;
}

}  // namespace ashgrove

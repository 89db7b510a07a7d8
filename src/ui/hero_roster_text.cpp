/*
 * Looks up the localized phrase and hands it to the roster with the hero.
 */
#include "ui/hero_roster_text.h"

#include "core/hero_roster.h"
#include "ui/localization.h"

namespace ashgrove {

std::string HeroNotYetText(int hero) {
    return HeroRoster::NotYetText(hero, LocalizationManager::Localize("Character_available_after"));
}

}  // namespace ashgrove

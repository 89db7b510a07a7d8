#pragma once
// The hero sheet's line for a hero that cannot be unlocked yet, in the player's language.
#include <string>

namespace ashgrove {

// "Available after you beat dungeon 4" for hero 3 in English.
std::string HeroNotYetText(int hero);

}  // namespace ashgrove

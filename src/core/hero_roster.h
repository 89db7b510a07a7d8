#pragma once
// The hero roster rules that the hero sheet and the dungeon list apply: which heroes can be
// played, which can be unlocked now and for what price, and how the chosen hero moves.
#include <string>

namespace ashgrove {

enum class HeroLock : int {
    playable = 0,   // unlocked
    notYet = 1,     // locked; too few dungeons finished
    canUnlock = 2,  // locked; can be bought now
};

struct HeroUnlockState {
    HeroLock lock = HeroLock::notYet;
    int requiredFinishedDungeon = 0;  // charactersUnlockAfterDungeon of the hero
    int unlockCurrency = 0;           // Currency value of the price: 0 gold, 3 gems
    int unlockAmount = 0;
};

class HeroRoster {
  public:
    // Heroes are numbered 1 to 5; any other number is never playable nor unlockable.
    static bool CanPlay(int hero);
    static HeroUnlockState UnlockState(int hero);
    // "{0} {1}" with the localised "Character_available_after" and the required dungeon.
    static std::string NotYetText(int hero, const std::string& availableAfterText);
    // selectedChar moved by -1 or +1; false (and no change) below 1 or above 5.
    static bool ChangeSelected(int step);
};

}  // namespace ashgrove

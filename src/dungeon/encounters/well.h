#pragma once
// The well of a floor: its water heals the hero or, as often, hurts him a little. Drinking or
// declining, the well is used up.
#include "platform/node.h"

namespace ashgrove {

class Location;
class MenuWindow;

class SpecialEncounterWell {
  public:
    static inline SpecialEncounterWell* instance = nullptr;
    static constexpr float hurtChance = 0.5f;  // a plain draw above it hurts
    static constexpr float hurtFrom = 0.04f, hurtTo = 0.08f;
    static constexpr float healFrom = 0.1f, healTo = 0.2f;
    static constexpr int smallestHeal = 5;  // a heal below 6 becomes this
    static constexpr float tileTapsOffDelay = 0.1f;

    SpecialEncounterWell();
    ~SpecialEncounterWell();
    SpecialEncounterWell(const SpecialEncounterWell&) = delete;
    SpecialEncounterWell& operator=(const SpecialEncounterWell&) = delete;

    // Scene parts, set by the window's layout.
    NodeRef wellWindow;
    MenuWindow* window = nullptr;  // the window's motion; without it the node is switched
    NodeRef yesButton, noButton;

    Location* location = nullptr;

    void Show(Location& _location);
    // The yes button: heal or hurt, then as the no button.
    void DrinkFormTheWell();
    // The no button: the well is used up all the same.
    void Hide();

    bool IsOpen() const { return open_; }
    // The amounts for a hero whose base HP is `_hp`, given the uniform draw already made.
    static int HurtAmount(float _draw, int _hp);
    static int HealAmount(float _draw, int _hp);

  private:
    bool open_ = false;
};

}  // namespace ashgrove

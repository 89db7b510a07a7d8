#pragma once
// The wizard of a floor: sells the selected hero one level for gems, at a discount on the
// level's base price turned into gems by the gem's price.
#include <string>

#include "platform/node.h"

namespace ashgrove {

class Location;
class MenuWindow;
struct Treasure;

class SpecialEncounterWizard {
  public:
    static inline SpecialEncounterWizard* instance = nullptr;
    // Set whenever a floor rolls a wizard.
    static constexpr float floorDiscount = 0.55f;
    static constexpr float tileTapsOffDelay = 0.1f;
    static constexpr const char* levelFormat = "Your level: <color=#FF8>{0}</color>";
    static constexpr const char* gemsFormat = "You have\n{0} gems.";
    static constexpr const char* priceFormat = "{0}";

    SpecialEncounterWizard();
    ~SpecialEncounterWizard();
    SpecialEncounterWizard(const SpecialEncounterWizard&) = delete;
    SpecialEncounterWizard& operator=(const SpecialEncounterWizard&) = delete;

    // Scene parts, set by the window's layout.
    NodeRef wizardWindow;
    MenuWindow* window = nullptr;  // the window's motion; without it the node is switched
    NodeRef gemsText, levelText, priceText;
    NodeRef upgradeButton;

    float discount = floorDiscount;  // keeps its last value
    int priceForUpgrade = 0;
    Location* location = nullptr;

    void Show(Location& _location);
    void Refresh();
    // The upgrade button: pays the price and raises the hero one level; the wizard is used up.
    void LevelUp();
    // The close button: declining leaves the wizard on the tile for later.
    void Hide();

    bool IsOpen() const { return open_; }
    // The gem price of the next level: discount x base price / gem price, to the nearest whole
    // number (halves to even), plus one; never below 1. A gem kind without a positive price
    // cannot price a level: the result is the largest int, which no balance reaches.
    static int UpgradePrice(float _discount, int _level, const Treasure* _gemTreasure);
    // The selected hero's level and the spendable gem balance.
    static int HeroLevel();
    static int GemBalance();

  private:
    void ShowWindow(bool shown);
    bool open_ = false;
};

}  // namespace ashgrove

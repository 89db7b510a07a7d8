/*
 * Runs the window that sells the selected hero one level for gems. Show remembers the tile and
 * lets Refresh write the texts, store the price and set the button before the window appears.
 * LevelUp charges that stored price, raises the hero and switches the tile's taps off; Hide only
 * closes. Both act only while open_ is set, and clearing it ends the showing.
 */
#include "dungeon/encounters/wizard.h"

#include <algorithm>
#include <climits>
#include <string>

#include "combat/player.h"
#include "core/calculations.h"
#include "core/content.h"
#include "core/globals.h"
#include "core/object_links.h"
#include "dungeon/location.h"
#include "progression/rewards_manager.h"
#include "progression/treasure.h"
#include "ui/motion/menu_window.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

// The ObjectLinks entry wins over the Content one. With neither the result is null, which
// UpgradePrice turns into INT_MAX and LevelUp takes as a reason to do nothing.
const Treasure* GemTreasure() {
    if (ObjectLinks::instance != nullptr && ObjectLinks::instance->gemTreasure != nullptr) {
        return ObjectLinks::instance->gemTreasure;
    }
    return Content::instance != nullptr ? Content::instance->gemTreasure : nullptr;
}

// Only the first {0} is replaced; a format without one comes back unchanged.
std::string Fill(const char* format, int value) {
    std::string text = format;
    const std::string::size_type at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

void SetText(const NodeRef& ref, const std::string& value) {
    if (Node* n = ref.get()) n->AddText().text = value;
}

}  // namespace

SpecialEncounterWizard::SpecialEncounterWizard() {
    instance = this;
}

SpecialEncounterWizard::~SpecialEncounterWizard() {
    // A later wizard may already have taken the slot, and its pointer must survive this one's end.
    if (instance == this) instance = nullptr;
}

int SpecialEncounterWizard::UpgradePrice(float _discount, int _level,
                                         const Treasure* _gemTreasure) {
    if (_gemTreasure == nullptr || _gemTreasure->price <= 0) return INT_MAX;
    const float base = static_cast<float>(Calculations::CharacterUpgradePrice(_level));
    // With a discount of 0.55, a base price of 1000 and a gem price of 200 this is 2.75, which
    // rounds to 3 and is sold for 4.
    const float gems = _discount * base / static_cast<float>(_gemTreasure->price);
    const int rounded = Calculations::Round(gems);
    // Adding one to INT_MAX would overflow, so a result this large becomes the unpayable price.
    if (rounded >= INT_MAX - 1) return INT_MAX;
    return std::max(1, rounded + 1);
}

int SpecialEncounterWizard::HeroLevel() {
    const int hero = Globals::playerStats.selectedChar;
    // Heroes count from 1 and the level list from 0: hero 1 reads entry 0. An unknown hero answers
    // level 0 instead of reading outside the list.
    if (hero < 1 || hero > NumberOfHeroes) return 0;
    return Globals::playerStats.level[static_cast<std::size_t>(hero - 1)];
}

int SpecialEncounterWizard::GemBalance() {
    const auto& gems = Globals::playerStats.gems;
    return gems.empty() ? 0 : gems[0];
}

void SpecialEncounterWizard::ShowWindow(bool shown) {
    if (window != nullptr) {
        if (shown) {
            window->Show();
        } else {
            window->Hide();
        }
        return;
    }
    if (Node* root = wizardWindow.get()) root->SetActive(shown);
}

void SpecialEncounterWizard::Show(Location& _location) {
    // A second call while the window is open changes nothing, so location stays the tile that
    // opened it.
    if (open_) return;
    open_ = true;
    location = &_location;
    if (SoundManager::instance != nullptr) SoundManager::instance->PlayUITapSound();
    Refresh();
    ShowWindow(true);
}

void SpecialEncounterWizard::Refresh() {
    const int level = HeroLevel();
    SetText(levelText, Fill(levelFormat, level));
    priceForUpgrade = UpgradePrice(discount, level, GemTreasure());
    const int gems = GemBalance();
    SetText(gemsText, Fill(gemsFormat, gems));
    SetText(priceText, Fill(priceFormat, priceForUpgrade));
    if (Node* button = upgradeButton.get()) {
        button->AddButton().interactable = gems >= priceForUpgrade;
    }
}

void SpecialEncounterWizard::LevelUp() {
    // The button is off while the gems fall short; a call from anywhere else is checked too,
    // since a payment never refuses.
    const Treasure* gem = GemTreasure();
    if (!open_ || gem == nullptr || GemBalance() < priceForUpgrade) return;
    RewardsManager* rewards = RewardsManager::instance;
    Player* hero = Player::instance;
    if (rewards == nullptr || hero == nullptr) return;
    // Cleared before the payment, so a call that comes back in here during the next two lines
    // stops at the check above and cannot pay twice.
    open_ = false;
    // Paying is a negative reward: a price of 4 goes in as -4.
    rewards->RewardGems(*gem, -priceForUpgrade);
    hero->IncreaseLevel(true, 1);
    if (location != nullptr) location->SetEventTrigger(false, tileTapsOffDelay);
    ShowWindow(false);
}

void SpecialEncounterWizard::Hide() {
    if (!open_) return;
    open_ = false;
    ShowWindow(false);
}

}  // namespace ashgrove

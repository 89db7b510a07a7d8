/*
 * Shows and hides the main menu by sliding buttons, switching nodes and calling hooks that other
 * windows fill in. Hiding has two steps: Hide slides the controls away and clears isShown, while
 * HideItemsInDark removes the world, title and play button. Show undoes both.
 */
#include "ui/main_menu.h"

#include "core/globals.h"
#include "ui/motion/moves.h"

namespace ashgrove {
namespace {

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

void Slide(MenuMoveTo* element, bool in) {
    if (element) element->Go(in);
}

}  // namespace

MainMenu::MainMenu(Node& menuWindow) : window(menuWindow) { instance = this; }

MainMenu::~MainMenu() {
    // A newer menu may have taken over instance; destroying the older one must not clear it.
    if (instance == this) instance = nullptr;
}

void MainMenu::Show() {
    Call(hooks.showHeroSheet);
    for (MenuMoveTo* button : MenuButtons) Slide(button, true);
    Slide(ValuablesButton, true);
    isShown = true;
    Call(hooks.showDailyReward);
    if (Node* n = world.get()) n->SetActive(true);
    if (Node* n = titleScreen.get()) n->SetActive(true);
    if (Node* n = playButton.get()) n->SetActive(true);
    Slide(optionsButton, true);
    // The snow is moved, not switched off: HideItemsInDark parks it at y 40 and this brings it
    // back.
    if (Node* n = snowPS.get()) n->localPosition = {0, 0, 0};
    if (Node* n = inGameEffectBottom.get()) n->SetActive(true);
    Call(hooks.refreshHudButtons);
    // The first showing skips the ad request. Later ones request only if the rewardedAdReady hook
    // is set and returns false.
    if (ShownForFirstTime) {
        ShownForFirstTime = false;
    } else if (hooks.rewardedAdReady && !hooks.rewardedAdReady()) {
        Call(hooks.requestRewardedAd);
    }
    if (Globals::AdsInitialized) Call(hooks.showBanner);
    if (hooks.layoutLocalQuests) hooks.layoutLocalQuests(true);
}

void MainMenu::Hide() {
    Slide(optionsButton, false);
    for (MenuMoveTo* button : MenuButtons) Slide(button, false);
    Slide(ValuablesButton, false);
    if (Node* n = inGameEffectBottom.get()) n->SetActive(false);
    isShown = false;
    Call(hooks.hideDailyReward);
    Call(hooks.hideHeroSheet);
    if (hooks.layoutLocalQuests) hooks.layoutLocalQuests(false);
}

void MainMenu::HideItemsInDark() {
    if (Node* n = world.get()) n->SetActive(false);
    if (Node* n = titleScreen.get()) n->SetActive(false);
    if (Node* n = playButton.get()) n->SetActive(false);
    if (Node* n = snowPS.get()) n->localPosition = {0, 40, 0};
}

void MainMenu::ToggleOptionsButton(bool state) { Slide(optionsButton, state); }

}  // namespace ashgrove

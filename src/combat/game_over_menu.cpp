// The game-over window: revive by ad, revive for gems, or give up.
#include "combat/game_over_menu.h"

#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "core/helpers.h"
#include "core/object_links.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "progression/rewards_manager.h"
#include "ui/motion/menu_window.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

namespace {

// Offers a dead hero three ways on: watch an ad, pay gems, or end the run. Show sets up the
// buttons and texts from the gem balance, the current price and whether an ad is ready, then opens
// the window. Both kinds of revival end in the player's InitForGame followed by Hide, while giving
// up or a failed ad ends in the game manager's FinishGame. The gem price climbs with each paid
// revival until InitForGame of this menu puts it back.
constexpr float kInputBlockSeconds = 0.3f;

// The balance is the first element of the saved list; an empty list reads as 0.
int GemBalance() {
    const auto& gems = Globals::playerStats.gems;
    return gems.empty() ? 0 : gems[0];
}

// The object links take precedence, with the content as fallback; null when neither has the
// treasure, and then the gem revival does nothing.
const Treasure* GemTreasure() {
    if (ObjectLinks::instance && ObjectLinks::instance->gemTreasure) {
        return ObjectLinks::instance->gemTreasure;
    }
    return Content::instance ? Content::instance->gemTreasure : nullptr;
}

void SetText(const NodeRef& ref, const std::string& value) {
    if (Node* n = ref.get()) n->AddText().text = value;
}

}  // namespace

GameOverMenu::GameOverMenu(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step
    instance = this;
}

GameOverMenu::~GameOverMenu() {
    if (instance == this) instance = nullptr;
}

void GameOverMenu::EnableButton(const NodeRef& button, bool on) {
    if (Node* n = button.get()) n->AddButton().interactable = on;
}

void GameOverMenu::InitForGame() {
    gemsNeededToRevive_ = startGemsNeededToRevive;
}

void GameOverMenu::Show(float _delay) {
    // Input is blocked while the window comes up and given back by the step at the end,
    // kInputBlockSeconds later.
    if (GameManager::instance) GameManager::instance->DisableInput();
    const int balance = GemBalance();
    const bool canPay = balance >= gemsNeededToRevive_;
    EnableButton(gemsReviveButton, canPay);
    // The price, then the balance in green if it is enough and red if not: price 5 with 3 gems
    // gives 5 (3) with a red 3.
    SetText(gemsText, Helpers::NumberToString(gemsNeededToRevive_) +
                          " (<color=" + (canPay ? "#0F0" : "#F00") + ">" +
                          Helpers::NumberToString(balance) + "</color>)");
    if (AdReady()) {
        contentSize = contentDefaultSize;
        if (Node* b = adButton.get()) b->SetActive(true);
        // An ad revives only while reviveCount is 0. Afterwards the button stays visible but
        // disabled, with a text saying why.
        const bool used = Player::instance != nullptr && Player::instance->reviveCount != 0;
        SetText(adText, used ? noMoreRevivesText : watchAdText);
        EnableButton(adButton, !used);
    } else {
        SetText(adText, "");
        EnableButton(adButton, false);
        // With no ad ready the button disappears and the panel takes its own height for that case.
        if (Node* b = adButton.get()) b->SetActive(false);
        contentSize = noAdPanelHeight;
    }
    if (Node* panel = contentRT.get()) panel->size.y = contentSize;
    // Needed on each opening, because Hide disables this button.
    EnableButton(mainMenuButton, true);
    if (menuWindow != nullptr) {
        if (Node* window = menuWindow->node()) window->SetAsLastSibling();
        menuWindow->Show(_delay);
    }
    engine().scheduler.Steps(*this).Wait(kInputBlockSeconds).Then([] {
        if (GameManager::instance) GameManager::instance->EnableInput();
    });
}

void GameOverMenu::WatchAddAndRevive() {
    // Without an ad service the button is hidden; a stray tap does nothing.
    if (!watchAd) return;
    watchAd([this](bool success) { RevivePlayer(success); });
}

// The ad's callback. Success counts the revival and brings the hero back; failure closes the
// window and finishes the game, just as giving up does.
void GameOverMenu::RevivePlayer(bool _result) {
    if (GameManager::instance) GameManager::instance->EnableInput();
    if (_result) {
        // Counted before the hero is set up again, so the next Show sees the ad as used.
        if (Player::instance) Player::instance->reviveCount += 1;
        // The event goes out before the hero is revived.
        if (logEvent) logEvent("revived_by_ad", "", 0);
        if (Player::instance) Player::instance->InitForGame(true, nullptr);
        Hide();
        return;
    }
    Hide();
    if (GameManager::instance) GameManager::instance->FinishGame();
    if (SoundManager::instance) SoundManager::instance->PlayUITapSound();
}

void GameOverMenu::RevivePlayerForGems() {
    const Treasure* gem = GemTreasure();
    // The button is disabled below the price; a tap that still arrives changes nothing.
    if (gem == nullptr || RewardsManager::instance == nullptr ||
        GemBalance() < gemsNeededToRevive_) {
        return;
    }
    // Statistics, the balance and the revival count: one commit.
    StoreBatch batch(LoadSave::Store());
    if (logEvent) logEvent("revived_by_gems", "quantity", gemsNeededToRevive_);
    // A negative reward takes the gems away. The price is raised only after the event and the
    // charge: at price 10 and a step of 5, both use 10 and the next revival costs 15.
    RewardsManager::instance->RewardGems(*gem, -gemsNeededToRevive_);
    gemsNeededToRevive_ += gemsNeededPerAttempt;
    if (Player::instance) Player::instance->InitForGame(true, nullptr);
    Hide();
}

void GameOverMenu::GiveUp() {
    Hide();
    if (GameManager::instance) GameManager::instance->FinishGame();
}

// The buttons go dead before the window starts to close, so a second tap on the way out cannot
// revive or finish again.
void GameOverMenu::Hide() {
    EnableButton(adButton, false);
    EnableButton(mainMenuButton, false);
    if (menuWindow != nullptr) menuWindow->Hide();
}

}  // namespace ashgrove

#pragma once
// The window shown when the hero dies: revive once a run for a rewarded ad, revive for gems at
// a price that rises with each gem revival, or give up and return to the main menu.
#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/node.h"

namespace ashgrove {

class MenuWindow;

class GameOverMenu final : public Behaviour {
  public:
    static inline GameOverMenu* instance = nullptr;

    static constexpr int startGemsNeededToRevive = 10;
    static constexpr float noAdPanelHeight = 300.0f;
    static constexpr const char* placement = "DefaultRewardedVideo";
    static constexpr const char* noMoreRevivesText = "Sorry, no more revives available.";
    static constexpr const char* watchAdText =
        "You can watch ad to revive with 100% of initial HP.";

    GameOverMenu(Engine& engine, Node* node);
    ~GameOverMenu() override;

    NodeRef adText, gemsText;
    NodeRef adButton, mainMenuButton, gemsReviveButton;
    NodeRef contentRT;
    float contentSize = 0.0f;         // the panel's current height
    float contentDefaultSize = 0.0f;  // its authored height, taken when it is built
    MenuWindow* menuWindow = nullptr;
    int gemsNeededPerAttempt = 10;  // authored

    // The ad service: whether a rewarded ad is ready, and showing one (the callback reports
    // whether it was watched to the end). With no service both stay empty: no ad button.
    std::function<bool()> adReady;
    std::function<void(std::function<void(bool success)>)> watchAd;
    // Analytics: an event with at most one integer parameter ("" for none).
    std::function<void(const std::string& name, const std::string& parameter, int value)> logEvent;

    int gemsNeededToRevive() const { return gemsNeededToRevive_; }

    void InitForGame();
    void Show(float _delay);
    void WatchAddAndRevive();
    void RevivePlayer(bool _result);
    void RevivePlayerForGems();
    // The main-menu button: hides the window and ends the run.
    void GiveUp();
    void Hide();

  private:
    bool AdReady() const { return adReady && adReady(); }
    void EnableButton(const NodeRef& button, bool on);

    int gemsNeededToRevive_ = startGemsNeededToRevive;
};

}  // namespace ashgrove

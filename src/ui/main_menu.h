#pragma once
// The main menu between runs: the selected hero's world, the menu buttons that slide in and
// out, the title art and the play button.
#include <functional>
#include <vector>

#include "platform/node.h"

namespace ashgrove {

class MenuMoveTo;
struct MenuArea;

// Steps of showing and hiding the menu that belong to windows built elsewhere (hero sheet,
// daily reward, HUD buttons, ads, local quests). An empty hook is skipped.
struct MainMenuHooks {
    std::function<void()> showHeroSheet, hideHeroSheet;
    std::function<void()> showDailyReward, hideDailyReward;
    std::function<void()> refreshHudButtons;
    std::function<bool()> rewardedAdReady;
    std::function<void()> requestRewardedAd;
    std::function<void()> showBanner;
    std::function<void(bool inMenu)> layoutLocalQuests;  // true: main-menu layout, then refresh
};

class MainMenu {
public:
    static inline MainMenu* instance = nullptr;
    explicit MainMenu(Node& window);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    void Show();
    void Hide();
    // While the screen is dark at the start of a run.
    void HideItemsInDark();
    void ToggleOptionsButton(bool state);
    void Init() {}

    NodeRef window;  // the menu's top node
    NodeRef titleScreen, playButton;
    // The hero's world behind the menu; put away while a floor is shown in its place.
    NodeRef world;
    NodeRef snowPS;
    NodeRef inGameEffectBottom;
    std::vector<MenuMoveTo*> MenuButtons;
    MenuMoveTo* ValuablesButton = nullptr;
    MenuMoveTo* optionsButton = nullptr;
    std::vector<const MenuArea*> menuAreas;  // one per hero, in hero order
    bool isShown = false;
    bool ShownForFirstTime = true;

    MainMenuHooks hooks;
};

}  // namespace ashgrove

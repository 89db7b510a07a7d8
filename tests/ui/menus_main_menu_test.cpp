// The main menu's showing and hiding: the rewarded-ad request after the first showing, the
// sliding elements, and the items hidden while the screen is dark.
#include <gtest/gtest.h>

#include "menus_fixture.h"
#include "ui/main_menu.h"
#include "ui/motion/moves.h"

namespace ashgrove::testing {
namespace {

// Drives a MainMenu on a bare node, without the game scene, and watches it through two ad hooks
// and one sliding button. Show asks for an ad depending on adReady and on whether the menu was
// shown before. Show and Hide also set isShown and move the options button, and Show undoes what
// HideItemsInDark did.
class MainMenuTest : public MenusTest {
  protected:
    MainMenuTest() : window(engine.Root().AddChild("MainMenu")), menu(window) {
        menu.hooks.rewardedAdReady = [this] { return adReady; };
        menu.hooks.requestRewardedAd = [this] { ++adRequests; };
        menu.titleScreen = window.AddChild("Title");
        menu.playButton = window.AddChild("Play");
        menu.snowPS = window.AddChild("Snow");
        options = &window.AddChild("Options").AddBehaviour<MenuMoveTo>(engine);
        options->onScreenPos = {0, -215, 0};
        options->offScreenPos = {0, -540, 0};
        menu.optionsButton = options;
    }

    // Declared before menu, because members are built in this order and the menu is constructed
    // from this node.
    Node& window;
    MainMenu menu;
    MenuMoveTo* options = nullptr;
    bool adReady = false;
    int adRequests = 0;
};

TEST_F(MainMenuTest, FirstShowingRequestsNoAdLaterOnesDoWhenNoneIsReady) {
    menu.Show();
    EXPECT_EQ(adRequests, 0);
    EXPECT_FALSE(menu.ShownForFirstTime);
    menu.Hide();
    menu.Show();
    EXPECT_EQ(adRequests, 1);
    // With an ad ready, the third showing asks for nothing and the count stays at 1.
    adReady = true;
    menu.Show();
    EXPECT_EQ(adRequests, 1);
}

TEST_F(MainMenuTest, ShowAndHideFollowTheMenuState) {
    menu.Show();
    EXPECT_TRUE(menu.isShown);
    EXPECT_TRUE(options->Shown());
    menu.HideItemsInDark();
    EXPECT_FALSE(menu.titleScreen->ActiveSelf());
    EXPECT_FALSE(menu.playButton->ActiveSelf());
    // The snow is moved up to y = 40; the next Show must bring it back to 0.
    EXPECT_FLOAT_EQ(menu.snowPS->localPosition.y, 40.0f);
    menu.Hide();
    EXPECT_FALSE(menu.isShown);
    EXPECT_FALSE(options->Shown());
    menu.Show();
    EXPECT_TRUE(menu.titleScreen->ActiveSelf());
    EXPECT_FLOAT_EQ(menu.snowPS->localPosition.y, 0.0f);
    // The options button can be sent away on its own, without a call to Hide.
    menu.ToggleOptionsButton(false);
    EXPECT_FALSE(options->Shown());
}

}  // namespace
}  // namespace ashgrove::testing

// The pause window of a run: its leave button asks first, and the confirmation ends the run
// exactly once.
#include <gtest/gtest.h>

#include "menus_fixture.h"
#include "ui/pause_menu.h"
#include "ui/scenes/pause_layout.h"

namespace ashgrove::testing {
namespace {

class PauseMenuTest : public MenusTest {
  protected:
    PauseMenuTest() : pause(BuildPauseMenu(engine, engine.Root())) {
        pause.leaveDungeon = [this] { ++leaves; };
    }

    bool PanelShown(const char* window) {
        Node* panel = engine.Root().Find(std::string(window) + "/Panel");
        return panel != nullptr && panel->ActiveInHierarchy();
    }
    TapResult Tap(const char* path) { return engine.input.TapNode(path).result; }

    PauseMenu& pause;
    int leaves = 0;
};

TEST_F(PauseMenuTest, LeavingAsksFirstAndEndsTheRunOnce) {
    pause.Show(0.5f);
    Frames(10);
    EXPECT_FALSE(PanelShown("PauseMenu"));  // still waiting for its delay
    Frames(40);
    ASSERT_TRUE(PanelShown("PauseMenu"));
    ASSERT_EQ(Tap("PauseMenu/Panel/LeaveDungeon"), TapResult::ok);
    Frames(20);
    EXPECT_TRUE(PanelShown("LeaveDungeon"));
    EXPECT_EQ(leaves, 0);

    ASSERT_EQ(Tap("LeaveDungeon/Panel/Leave"), TapResult::ok);
    EXPECT_EQ(leaves, 1);
    pause.ConfirmLeaveDungeon();
    EXPECT_EQ(leaves, 1);
    // While the run is being left the window stays shut.
    pause.Show();
    EXPECT_FALSE(pause.IsShown());
    Frames(30);
    EXPECT_FALSE(PanelShown("LeaveDungeon"));
    EXPECT_FALSE(PanelShown("PauseMenu"));
    EXPECT_FALSE(pause.IsShown());
    // Outside a run the leaving is over.
    EXPECT_FALSE(pause.Leaving());
    pause.Show();
    Frames(20);
    EXPECT_TRUE(PanelShown("PauseMenu"));
}

TEST_F(PauseMenuTest, StayingKeepsTheRun) {
    pause.Show();
    Frames(20);
    pause.PauseGameButton();
    Frames(20);
    ASSERT_EQ(Tap("LeaveDungeon/Panel/Stay"), TapResult::ok);
    Frames(20);
    EXPECT_FALSE(PanelShown("LeaveDungeon"));
    EXPECT_TRUE(PanelShown("PauseMenu"));
    EXPECT_EQ(leaves, 0);
    ASSERT_EQ(Tap("PauseMenu/Panel/Resume"), TapResult::ok);
    Frames(20);
    EXPECT_FALSE(PanelShown("PauseMenu"));
}

TEST_F(PauseMenuTest, NoConfirmationWithoutThePauseWindow) {
    pause.PauseGameButton();
    pause.ConfirmLeaveDungeon();
    Frames(20);
    EXPECT_FALSE(PanelShown("LeaveDungeon"));
    EXPECT_EQ(leaves, 0);
}

}  // namespace
}  // namespace ashgrove::testing

// The menu windows in the real game scene: every button is big enough for a thumb, nothing
// overlaps, every text fits its box, everything lies on the canvas; and the way from the title
// through the dungeon list into a run and out through the pause window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "fixtures/window_check.h"
#include "menus_fixture.h"
#include "progression/equipment.h"
#include "ui/hero_appearance/hero_figure.h"
#include "ui/layouts/ads_layout.h"
#include "ui/main_menu.h"
#include "ui/motion/menu_window.h"
#include "ui/options.h"
#include "ui/pause_menu.h"
#include "ui/scenes/game_scenes.h"
#include "ui/scenes/menu_widgets.h"
#include "ui/scenes/menus_wiring.h"
#include "ui/select_dungeon.h"

namespace ashgrove::testing {
namespace {

// Builds the game scene from loaded content and drives its menus by tapping nodes by path and
// running frames. The constructor loads the content, publishes it as Content::instance, fills
// setup and registers the scene builder before it loads the scene, because the builder reads
// setup. Tests reach the windows through static instance pointers or Scene().Find, and run frames
// between steps so that windows can finish opening or closing. PassTitle has to come before the
// main menu's buttons are tapped.
class GameSceneMenusTest : public MenusTest {
  protected:
    GameSceneMenusTest() {
        ContentResult loaded = LoadContent(ASHGROVE_CONTENT);
        // ASSERT returns from the function and cannot be used in a constructor, so a failed load
        // is recorded here and the next condition keeps content() from being read off a failed
        // result.
        EXPECT_TRUE(loaded.ok());
        if (loaded.ok()) content = std::make_unique<Content>(std::move(loaded.content()));
        // The instance and setup hold plain pointers; the fixture's content member owns the object
        // and must outlive the scene.
        Content::instance = content.get();
        setup.content = content.get();
        // Gives the scene a hero node and a Player pointing at it before the menus are wired into
        // the same root.
        setup.wireSlots = [this](Node& root, GameManager& manager) {
            Node& hero = root.AddChild("Hero");
            root.AddBehaviour<Player>(engine).playerRT = hero;
            WireMenus(engine, root, manager);
        };
        engine.RegisterScene(kGameScene, "GameScene",
                             [this](Node& root) { BuildGameScene(engine, root, setup); });
        engine.LoadScene(kGameScene);
        Frames(90);
    }
    ~GameSceneMenusTest() override {
        // Unloaded by hand while content is still alive. The engine belongs to the base class and
        // is destroyed after this class's members, so a scene left to it would outlive the
        // content.
        engine.UnloadScene(kGameScene);
        Content::instance = nullptr;
    }

    Node& Scene() { return *engine.SceneRoot(kGameScene); }
    TapResult Tap(const std::string& path) {
        return engine.input.TapNode("GameScene/" + path).result;
    }
    void PassTitle() {
        // ASSERT leaves only this helper, so after a failed tap the calling test goes on with the
        // title still up.
        ASSERT_EQ(Tap("TitleScreen/Button"), TapResult::ok);
        Frames(90);
    }

    std::unique_ptr<Content> content;
    GameSceneSetup setup;
};

TEST_F(GameSceneMenusTest, WindowsAreReadableOnAPhoneCanvas) {
    PassTitle();
    ExpectWindowReadable(*Scene().Find("MainMenu"));
    // The counts give lists of different lengths: 0 opens one entry, 5 opens seven, and 12 opens
    // fifteen, which are 13 dungeons and 2 endless entries.
    for (int finished : {0, 5, 12}) {
        SCOPED_TRACE(finished);
        Globals::playerStats.finishedDungeon = finished;
        SelectDungeon::instance->Show();
        Frames(30);
        ExpectWindowReadable(*Scene().Find("DungeonList"));
        // The scroll stops at the top, so the longer lists are checked both where they open and
        // from their first entry, with different entries in view.
        SelectDungeon::instance->ScrollBy(-1000.0f);
        ExpectWindowReadable(*Scene().Find("DungeonList"));
        SelectDungeon::instance->Hide();
        Frames(30);
    }
    SelectDungeon::instance->endlessDungInfo->Show();
    Frames(30);
    ExpectWindowReadable(*Scene().Find("EndlessInfo"));
    Options::instance->Show();
    Frames(30);
    ExpectWindowReadable(*Scene().Find("OptionsWindow"));
    PauseMenu::instance->Show();
    PauseMenu::instance->PauseGameButton();
    Frames(30);
    ExpectWindowReadable(*Scene().Find("PauseMenu"));
    ExpectWindowReadable(*Scene().Find("LeaveDungeon"));
}

TEST_F(GameSceneMenusTest, MenuButtonsStayAboveTheHouseBanner) {
    PassTitle();
    Node& banner = *BuildHouseAdViews(engine, Scene()).banner.get();
    banner.SetActive(true);
    std::vector<Box> buttons, texts;
    Collect(*Scene().Find("MainMenu"), buttons, texts);
    // Without this, a menu in which Collect finds no buttons would pass the loop below without a
    // single comparison.
    ASSERT_FALSE(buttons.empty());
    for (const Box& b : buttons) EXPECT_FALSE(Overlap(b, BoxOf(banner))) << b.node->Path();
}

TEST_F(GameSceneMenusTest, FromTheTitleIntoARunAndOutThroughThePauseWindow) {
    ASSERT_NE(SelectDungeon::instance, nullptr);
    // Start-up built the list through its slot.
    EXPECT_EQ(SelectDungeon::instance->listItems.size(), 1u);
    PassTitle();
    ASSERT_EQ(Tap("MainMenu/Options"), TapResult::ok);
    Frames(30);
    ASSERT_EQ(Tap("OptionsWindow/Panel/Close"), TapResult::ok);
    Frames(30);

    ASSERT_EQ(Tap("MainMenu/Play"), TapResult::ok);
    Frames(30);
    ASSERT_EQ(Tap("DungeonList/Panel/Viewport/Content/Dungeon1"), TapResult::ok);
    EXPECT_EQ(Globals::actualDungeon, 1);
    // Starting the run has switched the manager off; the test switches it on again further down to
    // play the end of the run.
    EXPECT_FALSE(GameManager::instance->enabled);
    Frames(60);
    EXPECT_FALSE(MainMenu::instance->isShown);
    // The floor manager clears the screen once the floor is set up; none is in this scene.
    GameManager::instance->gameFader->Go(false, 1.0f, 0.5f);
    Frames(40);

    int leaves = 0;
    // A counter replaces the hook, so leaving is only recorded and no run is ended. That is why
    // enabled has to be set by hand below.
    PauseMenu::instance->leaveDungeon = [&leaves] { ++leaves; };
    ASSERT_EQ(Tap("PauseButton"), TapResult::ok);
    Frames(30);
    EXPECT_FALSE(Scene().Find("PauseButton")->ActiveSelf());
    ASSERT_EQ(Tap("PauseMenu/Panel/LeaveDungeon"), TapResult::ok);
    Frames(30);
    ASSERT_EQ(Tap("LeaveDungeon/Panel/Leave"), TapResult::ok);
    EXPECT_EQ(leaves, 1);
    // The fade out of the run takes a while; the pause button stays away meanwhile.
    Frames(30);
    EXPECT_FALSE(Scene().Find("PauseButton")->ActiveSelf());
    GameManager::instance->enabled = true;  // the run has ended
    // Two frames are enough for the pause menu to notice the manager and drop its leaving state;
    // the pause button must not come back with that change.
    Frames(2);
    EXPECT_FALSE(Scene().Find("PauseButton")->ActiveSelf());
    EXPECT_FALSE(PauseMenu::instance->Leaving());
}

TEST_F(GameSceneMenusTest, TheHeroIsDrawnByTheLayeredFigures) {
    Player& player = *Player::instance;
    // refreshCharacter counts heroes from 1 and the arrays count from 0, so index 1 here and
    // refreshCharacter(2) below mean the same hero.
    Node* figure = player.playerCharacters[1].get();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Name(), "Hero2Figure");
    ASSERT_TRUE(player.refreshCharacter);
    player.refreshCharacter(2);
    const HeroFigure* dressed = figure->GetBehaviour<HeroFigure>();
    ASSERT_NE(dressed, nullptr);
    const Equipment* armour = content->FindEquipment(Globals::playerStats.equippedArmor[1]);
    ASSERT_NE(armour, nullptr);
    // The armour class counts from 1 as well: class 3 would be drawn with armors[2]. The expected
    // picture is read from the content, so it follows changes to the data.
    EXPECT_EQ(dressed->LayerPicture(FigureLayer::armorChest),
              content->heroes[1].armors[static_cast<std::size_t>(armour->equipClass() - 1)]);
}

}  // namespace
}  // namespace ashgrove::testing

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

struct Box {
    const Node* node;
    float left, right, bottom, top;
};

Box BoxOf(const Node& n) {
    const Vec3 at = n.WorldPosition();
    const Vec3 scale = n.WorldScale();
    const float w = n.size.x * std::fabs(scale.x) * 0.5f;
    const float h = n.size.y * std::fabs(scale.y) * 0.5f;
    return {&n, at.x - w, at.x + w, at.y - h, at.y + h};
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool IsAncestor(const Node* maybe, const Node* of) {
    for (const Node* p = of->Parent(); p != nullptr; p = p->Parent()) {
        if (p == maybe) return true;
    }
    return false;
}

// The shown buttons and texts of a window.
void Collect(const Node& n, std::vector<Box>& buttons, std::vector<Box>& texts) {
    if (!n.ActiveSelf()) return;
    if (n.button() != nullptr) buttons.push_back(BoxOf(n));
    if (n.text() != nullptr && !n.text()->text.empty()) texts.push_back(BoxOf(n));
    for (const auto& child : n.Children()) Collect(*child, buttons, texts);
}

void CheckWindow(const Node& window) {
    SCOPED_TRACE(window.Name());
    std::vector<Box> buttons, texts;
    Collect(window, buttons, texts);
    ASSERT_FALSE(buttons.empty());
    for (const Box& b : buttons) {
        SCOPED_TRACE(b.node->Path());
        EXPECT_GE(b.right - b.left, kMinButtonSide);
        EXPECT_GE(b.top - b.bottom, kMinButtonSide);
    }
    for (const Box& t : texts) {
        SCOPED_TRACE(t.node->Path() + ": " + t.node->text()->text);
        EXPECT_TRUE(TextFits(t.node->text()->text, static_cast<float>(t.node->text()->fontSize),
                             t.node->size));
    }
    std::vector<Box> all = buttons;
    all.insert(all.end(), texts.begin(), texts.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Box& a = all[i];
        EXPECT_GE(a.left, -kCanvasWidth / 2) << a.node->Path();
        EXPECT_LE(a.right, kCanvasWidth / 2) << a.node->Path();
        EXPECT_GE(a.bottom, -kCanvasHeight / 2) << a.node->Path();
        EXPECT_LE(a.top, kCanvasHeight / 2) << a.node->Path();
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const Box& b = all[j];
            if (a.node == b.node || IsAncestor(a.node, b.node) || IsAncestor(b.node, a.node)) {
                continue;
            }
            EXPECT_FALSE(Overlap(a, b)) << a.node->Path() << " and " << b.node->Path();
        }
    }
}

class GameSceneMenusTest : public MenusTest {
  protected:
    GameSceneMenusTest() {
        ContentResult loaded = LoadContent(ASHGROVE_CONTENT);
        EXPECT_TRUE(loaded.ok());
        if (loaded.ok()) content = std::make_unique<Content>(std::move(loaded.content()));
        Content::instance = content.get();
        setup.content = content.get();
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
        engine.UnloadScene(kGameScene);
        Content::instance = nullptr;
    }

    Node& Scene() { return *engine.SceneRoot(kGameScene); }
    TapResult Tap(const std::string& path) {
        return engine.input.TapNode("GameScene/" + path).result;
    }
    void PassTitle() {
        ASSERT_EQ(Tap("TitleScreen/Button"), TapResult::ok);
        Frames(90);
    }

    std::unique_ptr<Content> content;
    GameSceneSetup setup;
};

TEST_F(GameSceneMenusTest, WindowsAreReadableOnAPhoneCanvas) {
    PassTitle();
    CheckWindow(*Scene().Find("MainMenu"));
    for (int finished : {0, 5, 12}) {
        SCOPED_TRACE(finished);
        Globals::playerStats.finishedDungeon = finished;
        SelectDungeon::instance->Show();
        Frames(30);
        CheckWindow(*Scene().Find("DungeonList"));
        SelectDungeon::instance->ScrollBy(-1000.0f);
        CheckWindow(*Scene().Find("DungeonList"));
        SelectDungeon::instance->Hide();
        Frames(30);
    }
    SelectDungeon::instance->endlessDungInfo->Show();
    Frames(30);
    CheckWindow(*Scene().Find("EndlessInfo"));
    Options::instance->Show();
    Frames(30);
    CheckWindow(*Scene().Find("OptionsWindow"));
    PauseMenu::instance->Show();
    PauseMenu::instance->PauseGameButton();
    Frames(30);
    CheckWindow(*Scene().Find("PauseMenu"));
    CheckWindow(*Scene().Find("LeaveDungeon"));
}

TEST_F(GameSceneMenusTest, MenuButtonsStayAboveTheHouseBanner) {
    PassTitle();
    Node& banner = *BuildHouseAdViews(engine, Scene()).banner.get();
    banner.SetActive(true);
    std::vector<Box> buttons, texts;
    Collect(*Scene().Find("MainMenu"), buttons, texts);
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
    EXPECT_FALSE(GameManager::instance->enabled);
    Frames(60);
    EXPECT_FALSE(MainMenu::instance->isShown);
    // The floor manager clears the screen once the floor is set up; none is in this scene.
    GameManager::instance->gameFader->Go(false, 1.0f, 0.5f);
    Frames(40);

    int leaves = 0;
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
    Frames(2);
    EXPECT_FALSE(Scene().Find("PauseButton")->ActiveSelf());
    EXPECT_FALSE(PauseMenu::instance->Leaving());
}

TEST_F(GameSceneMenusTest, TheHeroIsDrawnByTheLayeredFigures) {
    Player& player = *Player::instance;
    Node* figure = player.playerCharacters[1].get();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Name(), "Hero2Figure");
    ASSERT_TRUE(player.refreshCharacter);
    player.refreshCharacter(2);
    const HeroFigure* dressed = figure->GetBehaviour<HeroFigure>();
    ASSERT_NE(dressed, nullptr);
    const Equipment* armour = content->FindEquipment(Globals::playerStats.equippedArmor[1]);
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(dressed->LayerPicture(FigureLayer::armorChest),
              content->heroes[1].armors[static_cast<std::size_t>(armour->equipClass() - 1)]);
}

}  // namespace
}  // namespace ashgrove::testing

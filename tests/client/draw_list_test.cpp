// The frame's draw list: draw order, what is left out, world rects and alphas as the scene
// graph composes them, and a hash that changes with what is shown and only with it.
#include "platform/sdl/draw_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/node.h"

namespace ashgrove {
namespace {

struct Scene : ::testing::Test {
    Scene() {
        Node& window = root.AddChild("Window");
        window.localPosition = {100, 50, 0};
        window.localScale = {2, 2, 1};
        window.alpha = 0.5f;
        window.size = {200, 100};
        window.AddImage().sprite = "panel";
        Node& label = window.AddChild("Label");
        label.localPosition = {10, -5, 0};
        label.size = {80, 20};
        label.alpha = 0.5f;
        Text& t = label.AddText();
        t.text = "<color=#F00>Gold</color> 50";
        t.fontSize = 20;
        Node& icon = window.AddChild("Icon");
        icon.size = {30, 30};
        icon.rotation = {0, 0, 45};
        icon.AddImage().sprite = "gold_pile";
    }
    Node root{"Root"};
};

TEST_F(Scene, ItemsComeInDrawOrderWithWorldRectsAndAlphas) {
    const std::vector<DrawItem> items = BuildDrawList(root);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].node->Name(), "Window");
    EXPECT_EQ(items[1].node->Name(), "Label");
    EXPECT_EQ(items[1].kind, DrawItem::Kind::text);
    EXPECT_EQ(items[2].node->Name(), "Icon");
    for (const DrawItem& item : items) {
        const Vec3 world = item.node->WorldPosition();
        EXPECT_FLOAT_EQ(item.centre.x, world.x) << item.node->Name();
        EXPECT_FLOAT_EQ(item.centre.y, world.y) << item.node->Name();
        EXPECT_FLOAT_EQ(item.alpha, item.node->WorldAlpha()) << item.node->Name();
    }
    EXPECT_FLOAT_EQ(items[1].centre.x, 120.0f);
    EXPECT_FLOAT_EQ(items[1].size.x, 160.0f);   // the parent's scale applies to sizes
    EXPECT_FLOAT_EQ(items[1].fontSize, 40.0f);  // and to text sizes
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(items[2].rotation, 45.0f);
}

TEST(DrawListButtons, AStandardButtonThatCannotBePressedIsDrawnInItsDisabledColour) {
    Node root{"Root"};
    Node& button = root.AddChild("Button");
    button.size = {100, 50};
    button.AddImage().sprite = "button";
    Button& b = button.AddButton();
    Node& tile = root.AddChild("Tile");
    tile.size = {88, 88};
    tile.AddImage().sprite = "ashgrove_woods_floor_2";
    tile.AddButton().interactable = false;
    EXPECT_EQ(BuildDrawList(root)[0].color, Color::White());
    b.interactable = false;
    const std::vector<DrawItem> items = BuildDrawList(root);
    EXPECT_EQ(items[0].color, b.colors.disabledColor);
    EXPECT_EQ(items[1].color, Color::White()) << "tiles keep their own looks";
}

TEST_F(Scene, HiddenDisabledClearAndInvisibleNodesAreLeftOut) {
    root.Find("Window/Icon")->SetActive(false);
    root.Find("Window/Label")->text()->enabled = false;
    EXPECT_EQ(BuildDrawList(root).size(), 1u);
    root.Find("Window")->image()->color = Color::Clear();
    EXPECT_TRUE(BuildDrawList(root).empty());
    root.Find("Window/Icon")->SetActive(true);
    EXPECT_EQ(BuildDrawList(root).size(), 1u);
    // An alpha of 0 hides the whole subtree.
    root.Find("Window")->alpha = 0.0f;
    EXPECT_TRUE(BuildDrawList(root).empty());
}

TEST_F(Scene, TheHashFollowsWhatIsShown) {
    const std::uint64_t before = HashDrawList(BuildDrawList(root));
    EXPECT_EQ(HashDrawList(BuildDrawList(root)), before);
    // A change that draws nothing different keeps the hash.
    root.Find("Window")->tag = "window";
    root.Find("Window")->AddButton();
    EXPECT_EQ(HashDrawList(BuildDrawList(root)), before);

    Text& text = *root.Find("Window/Label")->text();
    text.text = "<color=#F00>Gold</color> 51";
    const std::uint64_t afterText = HashDrawList(BuildDrawList(root));
    EXPECT_NE(afterText, before);
    root.Find("Window/Icon")->image()->sprite = "gold_coins";
    const std::uint64_t afterSprite = HashDrawList(BuildDrawList(root));
    EXPECT_NE(afterSprite, afterText);
    root.Find("Window")->localPosition.x += 1.0f;
    EXPECT_NE(HashDrawList(BuildDrawList(root)), afterSprite);
}

TEST_F(Scene, PlayingParticlesDrawAndAnimate) {
    Node& sparks = root.AddChild("Sparks");
    Particles& p = sparks.AddParticles();
    EXPECT_FALSE(DrawListAnimates(BuildDrawList(root)));  // a stopped effect draws nothing
    p.Play();
    const std::vector<DrawItem> items = BuildDrawList(root);
    ASSERT_EQ(items.back().kind, DrawItem::Kind::sparks);
    EXPECT_TRUE(DrawListAnimates(items));
    // Sparks move with the effect's time; the rest of the scene did not change.
    const std::uint64_t before = HashDrawList(items);
    const std::uint64_t sceneBefore = HashDrawList(items, false);
    p.Advance(0.1f);
    const std::vector<DrawItem> later = BuildDrawList(root);
    EXPECT_NE(HashDrawList(later), before);
    EXPECT_EQ(HashDrawList(later, false), sceneBefore);
}

// What a frame shows against the frame on screen: slow drift and looping effects are
// decoration (drawn at a lower rate), anything else is drawn at once.
TEST_F(Scene, FramesCompareAsNothingDecorationOrLive) {
    const std::vector<DrawnItem> drawn = SummarizeDrawList(BuildDrawList(root));
    const auto now = [&] {
        return CompareDrawLists(drawn, SummarizeDrawList(BuildDrawList(root)), 2.0f);
    };
    EXPECT_EQ(now(), DrawChange::none);
    Node& window = *root.Find("Window");
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
        DrawChange expected;
    };
    const Case cases[] = {
        {"a slow drift", [&] { window.localPosition.x += 1.5f; },
         [&] { window.localPosition.x -= 1.5f; }, DrawChange::decoration},
        // Inside the window's scale of 2, a child's 1.5 is 3 pixels.
        {"a move of a few pixels", [&] { root.Find("Window/Icon")->localPosition.y += 1.5f; },
         [&] { root.Find("Window/Icon")->localPosition.y -= 1.5f; }, DrawChange::live},
        {"a text", [&] { root.Find("Window/Label")->text()->text = "51"; },
         [&] { root.Find("Window/Label")->text()->text = "<color=#F00>Gold</color> 50"; },
         DrawChange::live},
        {"a fade", [&] { window.alpha = 0.45f; }, [&] { window.alpha = 0.5f; }, DrawChange::live},
        {"a picture going", [&] { root.Find("Window/Icon")->SetActive(false); },
         [&] { root.Find("Window/Icon")->SetActive(true); }, DrawChange::live},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(now(), c.expected) << c.what;
        c.undo();
        EXPECT_EQ(now(), DrawChange::none) << c.what;
    }

    // A looping effect is decoration wherever it moves; a burst is drawn at the full rate.
    Node& snow = root.AddChild("Snow");
    Particles& loop = snow.AddParticles();
    loop.looping = true;
    loop.Play();
    const std::vector<DrawnItem> withSnow = SummarizeDrawList(BuildDrawList(root));
    loop.Advance(0.1f);
    snow.localPosition.x += 50.0f;
    EXPECT_EQ(CompareDrawLists(withSnow, SummarizeDrawList(BuildDrawList(root)), 2.0f),
              DrawChange::decoration);
    loop.looping = false;
    const std::vector<DrawnItem> withBurst = SummarizeDrawList(BuildDrawList(root));
    loop.Advance(0.1f);
    EXPECT_EQ(CompareDrawLists(withBurst, SummarizeDrawList(BuildDrawList(root)), 2.0f),
              DrawChange::live);
}

// The layer holds the leading items that stood still; it is used while they stay as they were
// and given up (then rebuilt) as soon as one of them changes.
TEST_F(Scene, AStillRunAtTheStartIsLayeredUntilItChanges) {
    for (int i = 0; i < 4; ++i) {
        Node& tile = root.AddChild("Tile" + std::to_string(i));
        tile.size = {96, 96};
        tile.AddImage().sprite = "ashgrove_woods_spring_tile_1";
    }
    Node& hero = root.AddChild("Hero");
    hero.size = {90, 90};
    hero.AddImage().sprite = "hero1";
    StaticLayerPlan plan;
    const auto next = [&] { return plan.Next(SummarizeDrawList(BuildDrawList(root))); };
    // Three items of the window, four tiles, then the hero, who moves every frame.
    const std::size_t still = 7;
    EXPECT_EQ(next().layered, 0u);  // the first frame has nothing to compare with
    hero.localPosition.x += 1.0f;
    EXPECT_EQ(next().layered, 0u);  // the still run is seen once
    hero.localPosition.x += 1.0f;
    StaticLayerPlan::Step step = next();  // ... and again: worth a layer
    EXPECT_EQ(step.layered, still);
    EXPECT_TRUE(step.rebuild);
    hero.localPosition.x += 1.0f;
    step = next();
    EXPECT_EQ(step.layered, still);
    EXPECT_FALSE(step.rebuild);
    // A tile uncovered: the layer no longer shows the frame, and is not used.
    root.Find("Tile2")->image()->sprite = "ashgrove_woods_floor_1";
    EXPECT_EQ(next().layered, 0u);
    // A snow effect among the still items is never layered.
    Node& snow = root.Find("Tile0")->AddChild("Snow");
    Particles& p = snow.AddParticles();
    p.looping = true;
    p.Play();
    for (int i = 0; i < 4; ++i) step = next();
    EXPECT_EQ(step.layered, 4u);  // the window's three items and the first tile
    plan.Drop();
    EXPECT_TRUE(next().rebuild);
}

}  // namespace
}  // namespace ashgrove

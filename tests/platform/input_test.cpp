// Tap dispatch: the top-most target wins, hidden nodes take nothing, blockers catch all, and
// scripted taps say why they did not land.
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace ashgrove {
namespace {

class InputTest : public ::testing::Test {
  protected:
    Engine engine;
    std::vector<std::string> clicks;

    Node& AddButton(Node& parent, const std::string& name, Vec3 pos, Vec2 size) {
        Node& n = parent.AddChild(name);
        n.localPosition = pos;
        n.size = size;
        n.AddButton().onClick = [this, name] { clicks.push_back(name); };
        return n;
    }
};

TEST_F(InputTest, TopMostTargetTakesTheTap) {
    Node& ui = engine.Root().AddChild("UI");
    AddButton(ui, "Under", {0, 0, 0}, {200, 200});
    Node& panel = ui.AddChild("Panel");
    panel.localPosition = {50, 0, 0};
    AddButton(panel, "Over", {0, 0, 0}, {100, 100});

    EXPECT_EQ(engine.input.Tap({60, 10}).result, TapResult::ok);
    EXPECT_EQ(engine.input.Tap({-80, 0}).result, TapResult::ok);
    EXPECT_EQ(engine.input.Tap({300, 0}).result, TapResult::missed);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));

    // Raising the lower one puts it on top.
    ui.Find("Under")->SetAsLastSibling();
    engine.input.Tap({60, 10});
    EXPECT_EQ(clicks.back(), "Under");
}

TEST_F(InputTest, HiddenAndDisabledTargetsLetTapsThrough) {
    Node& ui = engine.Root().AddChild("UI");
    AddButton(ui, "Under", {0, 0, 0}, {200, 200});
    Node& cover = ui.AddChild("Cover");
    cover.size = {200, 200};
    Image& img = cover.AddImage();
    img.raycastTarget = true;

    EXPECT_EQ(engine.input.Tap({0, 0}).target, &cover);  // a picture with the tap flag eats it
    img.enabled = false;
    EXPECT_EQ(engine.input.Tap({0, 0}).target, ui.Find("Under"));
    img.enabled = true;
    cover.SetActive(false);
    EXPECT_EQ(engine.input.Tap({0, 0}).target, ui.Find("Under"));
    ui.SetActive(false);
    EXPECT_EQ(engine.input.Tap({0, 0}).result, TapResult::missed);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(InputTest, TapOnAPartInsideAButtonReachesTheButton) {
    Node& b = AddButton(engine.Root(), "Play", {0, 0, 0}, {100, 40});
    Node& label = b.AddChild("Label");
    label.size = {100, 40};
    label.AddText().raycastTarget = true;
    EXPECT_EQ(engine.input.Tap({0, 0}).target, &b);
    b.button()->interactable = false;
    EXPECT_EQ(engine.input.Tap({0, 0}).result, TapResult::notInteractable);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(InputTest, ScaledParentScalesTheRect) {
    Node& ui = engine.Root().AddChild("UI");
    ui.localScale = {0.5f, 0.5f, 1};
    AddButton(ui, "B", {100, 0, 0}, {40, 40});  // world centre (50, 0), 20 x 20
    EXPECT_EQ(engine.input.Tap({59, 9}).result, TapResult::ok);
    EXPECT_EQ(engine.input.Tap({61, 0}).result, TapResult::missed);
}

TEST_F(InputTest, BlockerCatchesEveryTapWhileActive) {
    AddButton(engine.Root(), "B", {0, 0, 0}, {100, 100});
    Node& blocker = engine.Root().AddChild("Blocker");
    blocker.SetActive(false);
    engine.input.AddBlocker(blocker);
    EXPECT_EQ(engine.input.TapNode("B").result, TapResult::ok);
    blocker.SetActive(true);
    EXPECT_EQ(engine.input.Tap({0, 0}).result, TapResult::blocked);
    EXPECT_EQ(engine.input.TapNode("B").result, TapResult::blocked);
    engine.Root().DestroyChild(&blocker);
    EXPECT_EQ(engine.input.TapNode("B").result, TapResult::ok);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(InputTest, TapNodeReportsWhyItDidNotLand) {
    Node& ui = engine.Root().AddChild("UI");
    AddButton(ui, "Ok", {0, 0, 0}, {100, 100});
    AddButton(ui, "Off", {300, 0, 0}, {100, 100}).button()->interactable = false;
    AddButton(ui, "Gone", {-300, 0, 0}, {100, 100}).SetActive(false);
    ui.AddChild("Plain").size = {10, 10};
    AddButton(ui, "Behind", {0, 300, 0}, {100, 100});
    Node& cover = ui.AddChild("Cover");
    cover.localPosition = {0, 300, 0};
    cover.size = {300, 300};
    cover.AddImage().raycastTarget = true;

    struct Case {
        const char* path;
        TapResult expected;
    };
    for (Case c :
         {Case{"UI/Ok", TapResult::ok}, Case{"UI/Nope", TapResult::notFound},
          Case{"UI/Gone", TapResult::hidden}, Case{"UI/Plain", TapResult::notTappable},
          Case{"UI/Off", TapResult::notInteractable}, Case{"UI/Behind", TapResult::covered}}) {
        EXPECT_EQ(engine.input.TapNode(c.path).result, c.expected) << c.path;
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
}

// A lone tap part is tried where it stands, without a look at its children. One that gains a
// tap part below it, or has one switched on there, is lone no longer: the part on top of it
// must take the tap.
TEST_F(InputTest, ATilePartThatGainsATargetBelowItIsSearchedAgain) {
    Node& grid = engine.Root().AddChild("Grid");
    Node& tile = AddButton(grid, "Tile", {0, 0, 0}, {100, 100});
    AddButton(grid, "Other", {300, 0, 0}, {100, 100});
    EXPECT_EQ(engine.input.HitTest({0, 0}), &tile);

    Node& badge = AddButton(tile, "Badge", {0, 0, 0}, {20, 20});
    EXPECT_EQ(engine.input.HitTest({0, 0}), &badge);
    EXPECT_EQ(engine.input.HitTest({40, 40}), &tile);

    Node& mark = tile.AddChild("Mark");
    mark.size = {100, 100};
    Image& img = mark.AddImage();
    img.raycastTarget = false;
    EXPECT_EQ(engine.input.HitTest({40, 40}), &tile);
    img.raycastTarget = true;
    EXPECT_EQ(engine.input.HitTest({40, 40}), &mark);
    img.raycastTarget = false;
    badge.SetActive(false);
    EXPECT_EQ(engine.input.HitTest({0, 0}), &tile);
}

// The search goes straight down a chain of single children; a node on the way that takes taps
// itself must still get the taps its child does not cover.
TEST_F(InputTest, ANodeOverASingleChildKeepsTheTapsAroundIt) {
    Node& panel = AddButton(engine.Root(), "Panel", {0, 0, 0}, {200, 200});
    Node& holder = panel.AddChild("Holder");
    holder.localPosition = {50, 0, 0};
    Node& close = AddButton(holder.AddChild("Inner"), "Close", {0, 0, 0}, {20, 20});
    EXPECT_EQ(engine.input.HitTest({50, 0}), &close);
    EXPECT_EQ(engine.input.HitTest({-50, 0}), &panel);
    EXPECT_EQ(engine.input.HitTest({150, 0}), nullptr);
}

TEST_F(InputTest, BackKeyCountsInTheNextFrameOnly) {
    engine.input.PressBack();
    EXPECT_FALSE(engine.input.BackPressedThisFrame());
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine.input.BackPressedThisFrame());
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(engine.input.BackPressedThisFrame());
}

}  // namespace
}  // namespace ashgrove

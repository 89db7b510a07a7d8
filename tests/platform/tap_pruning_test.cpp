// The hit test passes over subtrees that are inactive or hold nothing that can take taps (no
// button, no enabled image or text with its tap flag). These cases change the tree after it was
// built (targets appear, switch off, hide, move or die) and check that the answer is still that
// of a search through every node.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ashgrove {
namespace {

bool TakesTapsReference(const Node& n) {
    if (n.size.x <= 0.0f || n.size.y <= 0.0f) return false;
    if (n.button()) return true;
    const Image* img = n.image();
    if (img && img->enabled && img->raycastTarget &&
        (img->alphaHitThreshold <= 0.0f || img->color.a >= img->alphaHitThreshold)) {
        return true;
    }
    const Text* txt = n.text();
    return txt && txt->enabled && txt->raycastTarget;
}

bool ContainsReference(const Node& n, Vec2 p) {
    Vec3 c = n.WorldPosition();
    Vec3 s = n.WorldScale();
    float halfW = n.size.x * std::fabs(s.x) * 0.5f;
    float halfH = n.size.y * std::fabs(s.y) * 0.5f;
    return p.x >= c.x - halfW && p.x <= c.x + halfW && p.y >= c.y - halfH && p.y <= c.y + halfH;
}

// Every node, latest drawn first, no shortcuts.
Node* HitReference(Node& n, Vec2 p) {
    if (!n.ActiveSelf()) return nullptr;
    for (auto it = n.Children().rbegin(); it != n.Children().rend(); ++it) {
        if (Node* hit = HitReference(**it, p)) return hit;
    }
    return TakesTapsReference(n) && ContainsReference(n, p) ? &n : nullptr;
}

class TapPruningTest : public ::testing::Test {
  protected:
    Engine engine;
    Node& ui = engine.Root().AddChild("UI");

    static Node& AddBox(Node& parent, const std::string& name, Vec2 size) {
        Node& n = parent.AddChild(name);
        n.size = size;
        return n;
    }
};

TEST_F(TapPruningTest, TargetAddedDeepInsideAPlainSubtreeIsFound) {
    Node& deep = AddBox(AddBox(AddBox(ui, "A", {}), "B", {}), "C", {100, 100});
    EXPECT_EQ(engine.input.HitTest({0, 0}), nullptr);
    deep.AddButton();
    EXPECT_EQ(engine.input.HitTest({0, 0}), &deep);
}

TEST_F(TapPruningTest, TargetAddedWhileHiddenIsFoundOnceShown) {
    Node& panel = AddBox(ui, "Panel", {});
    Node& inner = AddBox(panel, "Inner", {});
    Node& button = AddBox(inner, "Button", {100, 100});
    panel.SetActive(false);
    inner.SetActive(false);
    button.AddButton();
    EXPECT_EQ(engine.input.HitTest({0, 0}), nullptr);
    panel.SetActive(true);
    EXPECT_EQ(engine.input.HitTest({0, 0}), nullptr);  // Inner is still off
    inner.SetActive(true);
    EXPECT_EQ(engine.input.HitTest({0, 0}), &button);
    ui.SetActive(false);
    EXPECT_EQ(engine.input.HitTest({0, 0}), nullptr);
    ui.SetActive(true);
    EXPECT_EQ(engine.input.HitTest({0, 0}), &button);
}

TEST_F(TapPruningTest, CoverThatAppearsLaterStillCoversTheButton) {
    Node& button = AddBox(ui, "Button", {100, 100});
    button.AddButton();
    Node& cover = AddBox(AddBox(ui, "Overlay", {}), "Cover", {300, 300});
    EXPECT_EQ(engine.input.TapNode(button).result, TapResult::ok);
    cover.AddImage().raycastTarget = true;
    TapOutcome outcome = engine.input.TapNode(button);
    EXPECT_EQ(outcome.result, TapResult::covered);
    EXPECT_EQ(outcome.target, &cover);
    // The image was there before its tap flag was set: the flag alone brings it back.
    cover.image()->raycastTarget = false;
    EXPECT_EQ(engine.input.TapNode(button).result, TapResult::ok);
    cover.image()->raycastTarget = true;
    EXPECT_EQ(engine.input.TapNode(button).result, TapResult::covered);
}

TEST_F(TapPruningTest, MovedAndDestroyedSubtreesCountWhereTheyAre) {
    Node& hidden = AddBox(ui, "Hidden", {});
    hidden.SetActive(false);
    Node& shown = AddBox(ui, "Shown", {});
    Node& button = AddBox(hidden, "Button", {100, 100});
    button.AddButton();
    EXPECT_EQ(engine.input.HitTest({0, 0}), nullptr);
    ASSERT_TRUE(button.SetParent(shown));
    EXPECT_EQ(engine.input.HitTest({0, 0}), &button);

    // A later sibling on top, then gone again.
    Node& top = AddBox(ui, "Top", {100, 100});
    top.AddButton();
    EXPECT_EQ(engine.input.HitTest({0, 0}), &top);
    ASSERT_TRUE(ui.DestroyChild(&top));
    EXPECT_EQ(engine.input.HitTest({0, 0}), &button);

    ASSERT_TRUE(button.SetParent(hidden));
    EXPECT_EQ(engine.input.HitTest({0, 0}), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(engine.input.HitTest({0, 0}), &button);
    ui.DestroyChildren();
    EXPECT_EQ(engine.input.HitTest({0, 0}), nullptr);
    AddBox(ui, "Again", {100, 100}).AddButton();
    EXPECT_NE(engine.input.HitTest({0, 0}), nullptr);
}

// Each node keeps the list of its children that hold tap targets: a target that moves leaves
// the list of its old parent and joins the new one's at the top of the draw order.
TEST_F(TapPruningTest, MovedTargetIsFoundUnderItsNewParentOnly) {
    Node& left = AddBox(ui, "Left", {});
    left.localPosition = {-200, 0, 0};
    Node& right = AddBox(ui, "Right", {});
    right.localPosition = {200, 0, 0};
    Node& under = AddBox(left, "Under", {100, 100});
    under.AddButton();
    Node& over = AddBox(left, "Over", {100, 100});
    over.AddButton();
    EXPECT_EQ(engine.input.HitTest({-200, 0}), &over);
    EXPECT_EQ(engine.input.HitTest({200, 0}), nullptr);

    ASSERT_TRUE(over.SetParent(right));
    EXPECT_EQ(engine.input.HitTest({-200, 0}), &under);
    EXPECT_EQ(engine.input.HitTest({200, 0}), &over);

    ASSERT_TRUE(over.SetParent(left));
    EXPECT_EQ(engine.input.HitTest({-200, 0}), &over);
    EXPECT_EQ(engine.input.HitTest({200, 0}), nullptr);
    under.SetAsLastSibling();
    EXPECT_EQ(engine.input.HitTest({-200, 0}), &under);
}

Vec2 CentreOf(const Node& n) {
    const Vec3 c = n.WorldPosition();
    return {c.x, c.y};
}

// A tap on a node only searches what is drawn over it, and the whole tree when the answer lies
// under the node: both must give what the full search gives at the node's centre.
TEST_F(TapPruningTest, NodeCentreSearchGivesTheFullSearchAnswer) {
    // A row of tiles where each later one reaches over the centre of the one before it.
    Node& board = AddBox(ui, "Board", {});
    board.localPosition = {-100, 50, 0};
    board.localScale = {1.5f, 0.75f, 1};
    std::vector<Node*> tiles;
    for (int i = 0; i < 4; ++i) {
        Node& tile = AddBox(board, "Tile" + std::to_string(i), {80, 80});
        tile.localPosition = {static_cast<float>(30 * i), 0.1f * static_cast<float>(i), 0};
        tile.AddButton();
        tiles.push_back(&tile);
    }
    tiles[3]->SetActive(false);
    // A button with a picture inside it and a second button nested in it.
    Node& outer = AddBox(ui, "Outer", {120, 60});
    outer.localPosition = {200, -100, 0};
    outer.AddButton();
    Node& picture = AddBox(outer, "Picture", {40, 40});
    picture.AddImage().raycastTarget = true;
    Node& inner = AddBox(outer, "Inner", {30, 30});
    inner.localPosition = {40, 0, 0};
    inner.AddButton();
    // A plain node over the first tile, a mark inside a tile, and a window over the last
    // shown tile whose holder is centred on the first.
    Node& plain = AddBox(ui, "Plain", {500, 500});
    plain.localPosition = board.localPosition;
    Node& mark = AddBox(*tiles[1], "Mark", {10, 10});
    mark.AddImage();
    Node& windows = AddBox(ui, "Windows", {});
    windows.localPosition = board.localPosition;
    Node& window = AddBox(windows, "Window", {20, 20});
    window.localPosition = {1.5f * 60, 0.75f * 0.2f, 0};
    window.AddImage().raycastTarget = true;
    // Outside the input's tree.
    Node elsewhere("Elsewhere");
    elsewhere.size = {10, 10};
    elsewhere.AddButton();

    EXPECT_EQ(engine.input.HitTestCentreOf(*tiles[0]), tiles[1]);
    EXPECT_EQ(engine.input.HitTestCentreOf(*tiles[2]), &window);
    EXPECT_EQ(engine.input.HitTestCentreOf(outer), &picture);
    EXPECT_EQ(engine.input.HitTestCentreOf(inner), &inner);
    EXPECT_EQ(engine.input.HitTestCentreOf(plain), tiles[1]);
    EXPECT_EQ(engine.input.HitTestCentreOf(windows), tiles[1]);
    EXPECT_EQ(engine.input.HitTestCentreOf(mark), tiles[2]);
    EXPECT_EQ(engine.input.HitTestCentreOf(elsewhere), nullptr);
    std::vector<Node*> all{&board, &outer,   &picture, &inner,     &plain,
                           &mark,  &windows, &window,  &elsewhere, &engine.Root()};
    all.insert(all.end(), tiles.begin(), tiles.end());
    for (Node* n : all) {
        Node& m = *n;
        EXPECT_EQ(engine.input.HitTestCentreOf(m), engine.input.HitTest(CentreOf(m))) << m.Name();
        EXPECT_EQ(engine.input.HitTestCentreOf(m), HitReference(engine.Root(), CentreOf(m)))
            << m.Name();
    }
}

// Random edits of a small tree, each followed by taps compared with the full search.
TEST_F(TapPruningTest, RandomEditsGiveTheSameAnswerAsTheFullSearch) {
    std::mt19937 rng(7);
    std::vector<Node*> nodes{&ui};
    auto pick = [&] {
        return nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(rng)];
    };
    auto coord = [&] {
        return static_cast<float>(std::uniform_int_distribution<int>(-200, 200)(rng));
    };
    for (int step = 0; step < 3000; ++step) {
        Node* n = pick();
        switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
            case 0:
            case 1: {
                Node& child =
                    AddBox(*n, "N" + std::to_string(step), {coord() + 200, coord() + 200});
                child.localPosition = {coord(), coord(), 0};
                nodes.push_back(&child);
                break;
            }
            case 2:
                n->SetActive(!n->ActiveSelf());
                break;
            case 3:
                n->AddButton();
                break;
            case 4:
                n->AddImage().raycastTarget = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
                break;
            case 5:
                n->AddText().raycastTarget = true;
                break;
            case 8:
                // Switched off and on again, or replaced by a copy of another node's part.
                if (Image* img = n->image()) img->enabled = !img->enabled;
                if (Text* txt = n->text()) txt->enabled = !txt->enabled;
                if (const Image* other = pick()->image(); other && n->image()) {
                    *n->image() = *other;
                }
                break;
            case 6:
                if (n != &ui) n->SetParent(*pick());
                break;
            case 9:
                // Drawn last among its siblings now, over the ones it was under.
                n->SetAsLastSibling();
                break;
            case 10: {
                // Mirrored, flattened or grown: the rect follows the scale of every parent.
                const float scales[] = {-1.0f, 0.0f, 0.5f, 2.0f, 1.0f};
                n->localScale = {scales[std::uniform_int_distribution<int>(0, 4)(rng)],
                                 scales[std::uniform_int_distribution<int>(0, 4)(rng)], 1.0f};
                break;
            }
            case 11:
                if (n != &ui && nodes.size() > 20 && n->ChildCount() > 0) {
                    std::erase_if(nodes, [&](Node* m) {
                        for (Node* a = m->Parent(); a; a = a->Parent()) {
                            if (a == n) return true;
                        }
                        return false;
                    });
                    n->DestroyChildren();
                }
                break;
            case 7:
                if (n != &ui && n->Parent() && nodes.size() > 20) {
                    Node* parent = n->Parent();
                    std::erase_if(nodes, [&](Node* m) {
                        for (Node* a = m; a; a = a->Parent()) {
                            if (a == n) return true;
                        }
                        return false;
                    });
                    parent->DestroyChild(n);
                }
                break;
        }
        for (const Node* m : nodes) {
            std::vector<Node*> holding;
            for (const auto& c : m->Children()) {
                if (c->ActiveSelf() && c->TapPartsBelow() > 0) holding.push_back(c.get());
            }
            ASSERT_EQ(m->TapChildren(), holding) << "step " << step << " " << m->Name();
        }
        for (int tap = 0; tap < 4; ++tap) {
            Vec2 p{coord(), coord()};
            ASSERT_EQ(engine.input.HitTest(p), HitReference(engine.Root(), p))
                << "step " << step << " at " << p.x << ", " << p.y;
            Node& m = *pick();
            ASSERT_EQ(engine.input.HitTestCentreOf(m), HitReference(engine.Root(), CentreOf(m)))
                << "step " << step << " centre of " << m.Name();
        }
    }
}

}  // namespace
}  // namespace ashgrove

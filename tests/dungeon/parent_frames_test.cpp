// The parents' places kept for a floor's roll: nodes are read and placed to the very bits of
// their own walk up to the root, for more parents than are kept, and a kept parent that is
// moved itself is worked out again.
#include "dungeon/parent_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ashgrove::testing {
namespace {

void ExpectSameBits(Vec3 a, Vec3 b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

// Offsets and scales whose sums round, so that another order of the sums would show.
struct OddTree {
    Node root{"Root"};
    Node* board = nullptr;
    std::vector<Node*> groups;  // five groups under the board, each with a tile and a figure

    OddTree() {
        root.localPosition = {0.1f, -7.3f, 0.7f};
        root.localScale = {1.37f, 0.91f, 1.0f};
        board = &root.AddChild("Board");
        board->localPosition = {13.77f, 101.3f, -0.3f};
        board->localScale = {0.333f, 1.7f, 3.1f};
        for (int i = 0; i < 5; ++i) {
            Node& group = board->AddChild("Group" + std::to_string(i));
            group.localPosition = {3.1f * static_cast<float>(i), -0.77f, 0.01f};
            group.localScale = {1.1f + 0.13f * static_cast<float>(i), 0.7f, 1.3f};
            group.AddChild("Tile").localPosition = {44.1f, -17.9f, 0.0f};
            group.AddChild("Figure").localPosition = {-1.0f, 2.0f, 3.0f};
            groups.push_back(&group);
        }
    }
    Node& TileOf(int i) { return *groups[static_cast<std::size_t>(i)]->Child(0); }
    Node& FigureOf(int i) { return *groups[static_cast<std::size_t>(i)]->Child(1); }
};

TEST(ParentFramesTest, ReadsAndPlacesToTheBitsOfTheNodesOwnWalk) {
    OddTree tree;
    ParentFrames frames;
    // Twice round five parents: the first pass fills the kept frames, the second finds them,
    // and the fifth parent is never kept.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5; ++i) {
            const Node& tile = tree.TileOf((i * 3) % 5);
            Node& figure = tree.FigureOf(i);
            const Vec3 at = frames.WorldPositionOf(tile);
            ExpectSameBits(at, tile.WorldPosition());

            const Vec3 target{at.x + 0.3f, at.y - 44.0f, at.z};
            frames.SetWorldPosition(figure, target);
            const Vec3 placed = figure.localPosition;
            figure.localPosition = {};
            figure.SetWorldPosition(target);
            ExpectSameBits(placed, figure.localPosition);
        }
    }
    // A node without a parent is its own place.
    ExpectSameBits(frames.WorldPositionOf(tree.root), tree.root.localPosition);
    frames.SetWorldPosition(tree.root, {1.5f, 2.5f, 3.5f});
    ExpectSameBits(tree.root.localPosition, {1.5f, 2.5f, 3.5f});
}

TEST(ParentFramesTest, AKeptParentPlacedThroughThePassIsWorkedOutAgain) {
    OddTree tree;
    ParentFrames frames;
    Node& group = *tree.groups[0];
    Node& figure = tree.FigureOf(0);
    frames.SetWorldPosition(figure, {10.0f, 20.0f, 30.0f});  // keeps the group's place

    frames.SetWorldPosition(group, {-250.25f, 75.5f, 1.0f});
    const Vec3 target{10.0f, 20.0f, 30.0f};
    frames.SetWorldPosition(figure, target);
    const Vec3 placed = figure.localPosition;
    ExpectSameBits(frames.WorldPositionOf(figure), figure.WorldPosition());
    figure.SetWorldPosition(target);
    ExpectSameBits(placed, figure.localPosition);
}

}  // namespace
}  // namespace ashgrove::testing

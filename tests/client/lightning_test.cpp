// Lightning bolts: a zigzag from one object to the other with exact ends, drawn from the
// cosmetic stream, shown once per trigger, and nothing for objects that are gone.
#include "platform/sdl/lightning.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/node.h"
#include "platform/random.h"

namespace ashgrove {
namespace {

TEST(Lightning, APathRunsFromEndToEndWithinItsBand) {
    Random::SeedAll(5);
    const std::uint64_t rules = Random::Rules().Draws();
    const Vec2 from{-100, -200}, to{200, 200};  // 500 long
    const std::vector<Vec2> path = BoltPath(from, to, 8);
    ASSERT_EQ(path.size(), 9u);
    EXPECT_FLOAT_EQ(path.front().x, from.x);
    EXPECT_FLOAT_EQ(path.front().y, from.y);
    EXPECT_FLOAT_EQ(path.back().x, to.x);
    EXPECT_FLOAT_EQ(path.back().y, to.y);
    float widest = 0.0f;
    for (const Vec2& p : path) {
        // Distance from the straight line through both ends.
        const float d = std::fabs((to.y - from.y) * p.x - (to.x - from.x) * p.y + to.x * from.y -
                                  to.y * from.x) /
                        500.0f;
        EXPECT_LE(d, 50.0f + 1e-3f);
        widest = std::max(widest, d);
    }
    EXPECT_GT(widest, 1.0f);  // a zigzag, not a straight line
    EXPECT_EQ(Random::Rules().Draws(), rules);
    EXPECT_EQ(BoltPath(from, from, 0).size(), 2u);  // no length, no segments: still two ends
}

TEST(Lightning, EachTriggerShowsOnceAndGoneObjectsShowNothing) {
    Node root("Root");
    Node& hero = root.AddChild("Hero");
    hero.localPosition = {0, -300, 0};
    Node& monster = root.AddChild("Monster");
    monster.localPosition = {100, 100, 0};
    Node& other = root.AddChild("Other");
    WindowBoltEffect bolts;
    bolts.Trigger(&hero, nullptr);  // no end: nothing
    EXPECT_FALSE(bolts.Pending());
    bolts.Trigger(&hero, &monster);
    bolts.Trigger(nullptr, &monster);
    bolts.Trigger(&other, &monster);
    root.DestroyChild(&other);
    const auto paths = bolts.TakePaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_FLOAT_EQ(paths[0].front().y, -300.0f);
    EXPECT_FLOAT_EQ(paths[0].back().x, 100.0f);
    EXPECT_FLOAT_EQ(paths[1].front().y, WindowBoltEffect::kDefaultStart.y);
    EXPECT_TRUE(bolts.TakePaths().empty());
}

}  // namespace
}  // namespace ashgrove

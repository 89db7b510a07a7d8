// The headless bolt effect records its shots for tests, but a game that plays for ever (the
// bot's hundred thousand runs) must not grow with them.
#include <gtest/gtest.h>

#include "platform/bolt_effect.h"

namespace ashgrove {
namespace {

TEST(HeadlessBolt, KeepsTheRecentShotsOnlyAndForgetsThemOnClear) {
    Node root("");
    Node& from = root.AddChild("Hero");
    Node& to = root.AddChild("Monster");
    HeadlessBoltEffect bolt;
    bolt.Trigger(&from, nullptr);
    EXPECT_EQ(bolt.Count(), 0) << "a bolt without an end draws nothing";
    for (int i = 0; i < 15; ++i) bolt.Trigger(&from, &to);
    EXPECT_EQ(bolt.Count(), 15);
    EXPECT_EQ(bolt.shots.back().start, "Hero");
    EXPECT_EQ(bolt.shots.back().end, "Monster");
    for (int i = 0; i < 100000; ++i) bolt.Trigger(nullptr, &to);
    EXPECT_LE(bolt.shots.size(), HeadlessBoltEffect::kKept);
    EXPECT_GE(bolt.shots.size(), HeadlessBoltEffect::kKept / 2);
    EXPECT_EQ(bolt.shots.back().start, "");
    bolt.shots.clear();
    bolt.Trigger(&from, &to);
    EXPECT_EQ(bolt.Count(), 1);
}

}  // namespace
}  // namespace ashgrove

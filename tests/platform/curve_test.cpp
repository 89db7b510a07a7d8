// The easing curve: the segment a time falls in, the held ends, and times that lie in no
// segment.
#include "platform/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ashgrove {
namespace {

// A hill: up from 0 to 1 at the middle and back down, flat at every key.
Curve Hill() {
    return Curve({{0.0f, 0.0f, 0, 0}, {0.5f, 1.0f, 0, 0}, {1.0f, 0.0f, 0, 0}});
}

TEST(CurveTest, EachTimeTakesTheSegmentItFallsIn) {
    struct Case {
        float t;
        float expected;
    };
    const Curve hill = Hill();
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.5f}, Case{0.5f, 1.0f}, Case{0.75f, 0.5f},
                         Case{1.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(hill.Evaluate(c.t), c.expected) << "t = " << c.t;
    }
    EXPECT_LT(hill.Evaluate(0.9f), hill.Evaluate(0.6f));
    // Two keys: one segment, the same rule.
    EXPECT_FLOAT_EQ(Curve::Linear(2.0f, 4.0f).Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Curve::EaseInOut().Evaluate(0.5f), 0.5f);
    EXPECT_LT(Curve::EaseInOut().Evaluate(0.25f), 0.25f);
}

TEST(CurveTest, EndsHoldAndTimesInNoSegmentGiveTheFirstValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Curve hill = Hill();
    const Curve line = Curve::Linear(3.0f, 5.0f);
    EXPECT_EQ(hill.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(line.Evaluate(-1.0f), 3.0f);
    EXPECT_EQ(line.Evaluate(7.0f), 5.0f);
    EXPECT_EQ(Curve::Constant(4.0f).Evaluate(0.5f), 4.0f);
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(hill.Evaluate(nan), 0.0f);
    EXPECT_EQ(line.Evaluate(nan), 3.0f);
    EXPECT_EQ(Curve::Constant(4.0f).Evaluate(nan), 4.0f);
}

TEST(CurveTest, KeysAreSortedAndAKeyAtTheSameTimeReplacesTheEarlierOne) {
    const Curve c({{1.0f, 9.0f, 0, 0}, {0.0f, 1.0f, 0, 0}, {1.0f, 2.0f, 0, 0}});
    ASSERT_EQ(c.Keys().size(), 2u);
    EXPECT_EQ(c.Keys().front().value, 1.0f);
    EXPECT_EQ(c.Keys().back().value, 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.5f);
}

}  // namespace
}  // namespace ashgrove

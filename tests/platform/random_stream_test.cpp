// The random streams: a seed gives the very same numbers in the same order on every build, so
// that a recorded run replays. The numbers below were drawn once and must never change.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/random.h"

namespace ashgrove {
namespace {

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

TEST(RandomStream, MixedDrawsFromOneSeedGiveTheRecordedNumbers) {
    RandomStream s(1);
    for (std::uint32_t want : {0x650941BAu, 0x54D30301u, 0x25D2F321u, 0x3FABDCA9u}) {
        EXPECT_EQ(s.NextU32(), want);
    }
    for (std::uint32_t want : {0x3E2AE381u, 0x3F798902u, 0x3F612B0Cu}) {
        EXPECT_EQ(Bits(s.Value()), want);
    }
    for (std::uint32_t want : {0x3F8A12C1u, 0x3F8CB697u, 0x3F89B1F4u}) {
        EXPECT_EQ(Bits(s.Range(0.7f, 1.3f)), want);
    }
    for (int want : {2, 4, 5, 5}) EXPECT_EQ(s.Range(0, 6), want);
    EXPECT_EQ(s.Draws(), 14u);
}

struct WholeRangeCase {
    const char* name;
    std::uint64_t seed;
    int low;
    int high;
    std::vector<int> want;
    std::uint64_t draws;
};

TEST(RandomStream, WholeNumbersRedrawOnlyWhereTheSpanNeedsIt) {
    const WholeRangeCase cases[] = {
        // A span of 2^31 + 1 throws away nearly half of the words: 18 words for 8 numbers.
        {"uneven span", 42, -2, INT_MAX,
         {2082602342, 8555565, 1158647633, 1277315109, 1783801891, 1730452300, 800300864,
          717191969},
         18},
        {"widest span", 3, INT_MIN, INT_MAX, {-111801209, 1005601568, 780996507}, 3},
    };
    for (const WholeRangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RandomStream s(c.seed);
        for (int want : c.want) EXPECT_EQ(s.Range(c.low, c.high), want);
        EXPECT_EQ(s.Draws(), c.draws);
        // An empty range answers its low end without drawing.
        EXPECT_EQ(s.Range(5, 5), 5);
        EXPECT_EQ(s.Range(9, 2), 9);
        EXPECT_EQ(s.Draws(), c.draws);
    }
}

TEST(RandomStream, SeedsAndTheGameStreams) {
    EXPECT_EQ(RandomStream(0).NextU32(), 0xDEC9045Du);
    EXPECT_EQ(RandomStream().NextU32(), 0xC4CA4D58u);

    RandomStream reseeded(99);
    reseeded.NextU32();
    reseeded.Seed(1);
    EXPECT_EQ(reseeded.Draws(), 0u);
    EXPECT_EQ(reseeded.NextU32(), 0x650941BAu);

    Random::SeedAll(7);
    EXPECT_EQ(Random::Rules().NextU32(), 0x6B5A8E41u);
    EXPECT_EQ(Random::Cosmetic().NextU32(), 0x39B14FCDu);
    EXPECT_NE(&Random::Rules(), &Random::Cosmetic());
}

}  // namespace
}  // namespace ashgrove

// The texture cache stays within its bound, drops the least recently used entry first and
// releases every value it lets go of exactly once.
#include "platform/sdl/lru_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace ashgrove {
namespace {

TEST(LruCache, EvictsTheLeastRecentlyUsedAndReleasesEachValueOnce) {
    std::vector<int> released;
    {
        LruCache<int> cache(2, [&](int& v) { released.push_back(v); });
        cache.Put("a", 1);
        cache.Put("b", 2);
        ASSERT_NE(cache.Find("a"), nullptr);  // "a" is now the newest
        cache.Put("c", 3);                    // "b" goes
        EXPECT_EQ(released, std::vector<int>({2}));
        EXPECT_EQ(cache.Find("b"), nullptr);
        EXPECT_EQ(*cache.Find("a"), 1);
        EXPECT_EQ(*cache.Find("c"), 3);
        EXPECT_EQ(cache.Size(), 2u);
        cache.Put("a", 10);  // a new value for a key releases the old one
        EXPECT_EQ(released, std::vector<int>({2, 1}));
        EXPECT_EQ(*cache.Find("a"), 10);
    }
    // The rest goes when the cache does.
    EXPECT_EQ(released.size(), 4u);
}

TEST(LruCache, ACapacityOfZeroStillHoldsTheNewestValue) {
    int releases = 0;
    LruCache<int> cache(0, [&](int&) { ++releases; });
    EXPECT_EQ(cache.Put("a", 1), 1);
    cache.Put("b", 2);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(*cache.Find("b"), 2);
}

}  // namespace
}  // namespace ashgrove

// The ticks the bot adds to its clock for the frames waited before a tap are the ones the
// harness's `wait` adds, whichever frame counts came before: counts that share a kept place
// (1 and 65 frames, say) must not be taken for one another.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/bot/bot_runner.h"
#include "platform/date_time.h"

namespace ashgrove::testing {
namespace {

std::int64_t AsAWaitAddsThem(long long frames) {
    const DateTime start{};
    return start.AddSeconds(static_cast<double>(frames) / 60.0).ticks - start.ticks;
}

TEST(FrameTicks, EachCountGetsTheTicksAWaitOfItAdds) {
    FrameTicks ticks;
    // Asked in this order, with repeats and counts 64 apart, so that a kept count answers
    // another that shares its place unless they are told apart.
    const long long counts[] = {1,  65, 1,  0,    64,  129, 1,    2,      59,
                                60, 61, 65, 3600, 124, 60,  7201, 216000, 1};
    for (const long long frames : counts) {
        EXPECT_EQ(ticks.Of(frames), AsAWaitAddsThem(frames)) << frames << " frames";
    }
    // A frame is not a whole number of ticks: rounded once for the whole wait, not per frame.
    EXPECT_EQ(ticks.Of(1), 166'667);
    EXPECT_EQ(ticks.Of(3), 500'000);
}

}  // namespace
}  // namespace ashgrove::testing

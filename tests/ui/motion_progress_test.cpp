// The progress replay of the time jump: the frames before a motion's progress passes 1 and the
// progress after many frames, against the frame-by-frame steps they stand in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "ui/motion/motion_common.h"

namespace ashgrove {
namespace {

// Steps AdvanceProgress frame by frame, as the stepped frames do.
std::int64_t SteppedFramesBefore(float t, float deltaTime, float duration, bool reachOne,
                                 std::int64_t horizon) {
    for (std::int64_t k = 0; k < horizon; ++k) {
        t = AdvanceProgress(t, deltaTime, duration);
        if (reachOne ? t >= 1.0f : t > 1.0f) return k;
    }
    return horizon;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ProgressCase {
    float t;
    float deltaTime;
    float duration;
    std::int64_t horizon;
};

const ProgressCase kCases[] = {
    {0.0f, 1.0f / 60.0f, 0.3f, 1000},   // a short fade
    {0.0f, 1.0f / 60.0f, 0.25f, 1000},  // a step that sums to exactly 1 or just past it
    {0.37f, 1.0f / 60.0f, 1.7f, 1000},  // from the middle
    {0.0f, 1.0f / 60.0f, 0.3f, 5},      // stopped by the horizon
    {0.0f, 1.0f / 60.0f, 0.3f, 0},      // no frame may pass
    {1.5f, 1.0f / 60.0f, 0.3f, 100},    // already past the end
    {0.0f, 1.0f / 60.0f, 0.0f, 100},    // no duration: the first step ends it
    {0.0f, 1.0f / 60.0f, -1.0f, 100},   // a negative one too
    {0.0f, 0.1f, kNaN, 100},            // and one that is no number
    {0.0f, 0.1f, 1e30f, 100},           // a step too small to move the sum
};

TEST(ProgressReplayTest, FramesBeforeTheEndMatchTheSteppedFrames) {
    for (const ProgressCase& c : kCases) {
        for (bool reachOne : {false, true}) {
            EXPECT_EQ(ProgressFramesBefore(c.t, c.deltaTime, c.duration, reachOne, c.horizon),
                      SteppedFramesBefore(c.t, c.deltaTime, c.duration, reachOne, c.horizon))
                << "t " << c.t << " step " << c.deltaTime << " duration " << c.duration
                << " horizon " << c.horizon << " reachOne " << reachOne;
        }
    }
}

TEST(ProgressReplayTest, HorizonsJustShortOfTheEndMatchTheSteppedFrames) {
    // The quick answer for an end beyond the horizon must never hide an end within it: every
    // horizon around the end, for steps that sum to 1 exactly, just below and just above it.
    for (float duration : {0.25f, 0.3f, 1.0f / 3.0f, 0.5f, 1.7f, 3.0f}) {
        for (float t : {0.0f, 0.37f, -0.5f}) {
            const float dt = 1.0f / 60.0f;
            const std::int64_t end = SteppedFramesBefore(t, dt, duration, false, 100000);
            for (std::int64_t horizon = std::max<std::int64_t>(end - 3, 1); horizon <= end + 3;
                 ++horizon) {
                for (bool reachOne : {false, true}) {
                    EXPECT_EQ(ProgressFramesBefore(t, dt, duration, reachOne, horizon),
                              SteppedFramesBefore(t, dt, duration, reachOne, horizon))
                        << "t " << t << " duration " << duration << " horizon " << horizon;
                }
            }
        }
    }
}

TEST(ProgressReplayTest, AFrameWithoutTimeNeverEnds) {
    EXPECT_EQ(ProgressFramesBefore(0.5f, 0.0f, 0.3f, false, 40), 40);
    EXPECT_EQ(ProgressFramesBefore(0.5f, 0.0f, 0.3f, true, 40), 40);
    // Unless the progress is at its end already.
    EXPECT_EQ(ProgressFramesBefore(1.0f, 0.0f, 0.3f, true, 40), 0);
}

TEST(ProgressReplayTest, ManyFramesAtOnceGiveTheSteppedSumBitForBit) {
    for (const ProgressCase& c : kCases) {
        for (std::int64_t frames : {0, 1, 7, 90}) {
            float stepped = c.t;
            for (std::int64_t k = 0; k < frames; ++k) {
                stepped = AdvanceProgress(stepped, c.deltaTime, c.duration);
            }
            const float jumped = AdvanceProgressFrames(c.t, c.deltaTime, c.duration, frames);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(jumped), std::bit_cast<std::uint32_t>(stepped))
                << "duration " << c.duration << " frames " << frames;
        }
    }
}

TEST(ProgressReplayTest, ProgressBeforeASkipsLastUpdateStopsShortOfTheEnd) {
    for (const ProgressCase& c : kCases) {
        for (bool reachOne : {false, true}) {
            for (std::int64_t frames : {0, 1, 2, 7, 90}) {
                // Frame by frame: move t on while the next step does not end the motion, for
                // all of the skip's frames but its last.
                float stepped = c.t;
                for (std::int64_t k = 0; k + 1 < frames; ++k) {
                    const float next = AdvanceProgress(stepped, c.deltaTime, c.duration);
                    if (reachOne ? next >= 1.0f : next > 1.0f) break;
                    stepped = next;
                }
                const float jumped =
                    ProgressBeforeLastUpdate(c.t, c.deltaTime, c.duration, reachOne, frames);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(jumped),
                          std::bit_cast<std::uint32_t>(stepped))
                    << "t " << c.t << " duration " << c.duration << " frames " << frames;
            }
        }
    }
}

}  // namespace
}  // namespace ashgrove

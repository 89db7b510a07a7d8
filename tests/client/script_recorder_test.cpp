// The recording's text: waits that replay as exactly the frames that ran, the heading a replay
// starts from, and the final state line written once.
#include "app/script_recorder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

#include "app/script.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace ashgrove {
namespace {

TEST(ScriptRecorder, EveryWaitReplaysAsExactlyTheFramesThatRan) {
    // Odd counts in a row, as a replay meets them: the headless carry must not drift a frame.
    Engine engine;
    HeadlessBackend backend(engine);
    std::int64_t total = 0;
    for (std::int64_t frames : {1, 7, 59, 61, 3599, 1, 2, 36001, 13, 100003}) {
        const std::string text = ScriptRecorder::WaitText(frames);
        const ParsedScript parsed = ParseScript("wait " + text + "\n");
        ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(parsed)) << text;
        const double seconds = std::get<std::vector<ScriptCommand>>(parsed)[0].seconds;
        EXPECT_EQ(seconds, static_cast<double>(frames) / 60.0) << text;
        EXPECT_EQ(backend.Advance(seconds), frames) << text;
        total += frames;
    }
    EXPECT_EQ(engine.clock.FrameCount(), total);
}

TEST(ScriptRecorder, HeadingTapsWaitsAndOneFinalState) {
    std::ostringstream out;
    ScriptRecorder recorder(out, 42, "2024-03-05T09:00:00+02:00", "Replay: ashgrove script FILE");
    EXPECT_EQ(recorder.CatchUp(90), 1.5);
    recorder.Tap("GameScene/MainMenu/Play");
    EXPECT_EQ(recorder.CatchUp(90), 0.0);  // no frames since: no wait line
    recorder.Line("state");
    EXPECT_EQ(recorder.Finish(90), 0.0);  // ended on a state line: not written twice
    EXPECT_TRUE(recorder.Exact());
    const std::string text = out.str();
    const std::string body = text.substr(text.find("seed"));
    EXPECT_EQ(
        body,
        "seed 42\nnow 2024-03-05T09:00:00+02:00\nwait 1.5\ntap GameScene/MainMenu/Play\nstate\n");

    std::ostringstream more;
    ScriptRecorder second(more, 1, "2024-03-05T09:00:00Z", "");
    second.Unrepeatable(10, "the back key");
    EXPECT_FALSE(second.Exact());
    EXPECT_EQ(second.Finish(12), 0.2);
    EXPECT_NE(more.str().find("# not repeatable, after frame 10: the back key\nwait 0.2\nstate\n"),
              std::string::npos)
        << more.str();
}

TEST(ScriptRecorder, StartTimesReadBackAsTheSameInstant) {
    for (int offset : {0, 120, -330, 345}) {
        const DateTime utc = DateTime::FromUnixSeconds(1709622000, DateTimeKind::utc);
        const std::string text = LocalIsoText(utc, offset);
        const auto instant = ParseIsoInstant(text);
        ASSERT_TRUE(instant) << text;
        EXPECT_EQ(instant->utc.ticks, utc.ticks) << text;
        EXPECT_EQ(instant->offsetMinutes, offset) << text;
    }
    EXPECT_EQ(LocalIsoText(DateTime::FromUnixSeconds(1709622000, DateTimeKind::utc), 120),
              "2024-03-05T09:00:00+02:00");
}

}  // namespace
}  // namespace ashgrove

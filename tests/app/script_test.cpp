/*
 * Checks the two parsers behind the script command, without starting a game. ParseScript turns a
 * text into either a list of commands or one error with its line, and the tests take the variant
 * apart to see which came out. ParseIsoInstant reads the times used by the now command and gives
 * the UTC instant along with its offset in minutes.
 */
#include "app/script.h"

#include <gtest/gtest.h>

namespace ashgrove {
namespace {

TEST(Script, ParsesEveryCommandAndSkipsCommentsAndBlankLines) {
    const auto parsed = ParseScript(
        "# a title screen walk\n"
        "now 2024-01-15T10:00:00+01:00\n"
        "\n"
        "wait 2.5   # let the loading screen finish\n"
        "tap TitleScreen/Button\n"
        "start 3 infinite\n"
        "state\n"
        "scene MainMenu\n"
        "tile 2 4\n"
        "ads fail\n");
    const auto* commands = std::get_if<std::vector<ScriptCommand>>(&parsed);
    ASSERT_NE(commands, nullptr);
    // Ten lines go in; the comment and the blank line yield no command, which leaves eight.
    ASSERT_EQ(commands->size(), 8u);
    using K = ScriptCommand::Kind;
    EXPECT_EQ((*commands)[0].kind, K::now);
    EXPECT_EQ((*commands)[0].instant.offsetMinutes, 60);
    EXPECT_EQ((*commands)[1].kind, K::wait);
    EXPECT_DOUBLE_EQ((*commands)[1].seconds, 2.5);
    EXPECT_EQ((*commands)[1].line, 4);
    EXPECT_EQ((*commands)[2].path, "TitleScreen/Button");
    EXPECT_EQ((*commands)[3].dungeon, 3);
    EXPECT_TRUE((*commands)[3].infinite);
    EXPECT_EQ((*commands)[4].kind, K::state);
    EXPECT_EQ((*commands)[5].kind, K::scene);
    EXPECT_EQ((*commands)[6].kind, K::tile);
    EXPECT_EQ((*commands)[6].row, 2);
    EXPECT_EQ((*commands)[6].column, 4);
    EXPECT_EQ((*commands)[7].answer, "fail");
}

TEST(Script, BadLinesNameTheirLine) {
    // The cases cover missing words, surplus words and bad values. 1e400 is too large for a
    // double, and "2s" has text left after its number; both must be refused, not cut down to
    // something usable.
    const struct {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"state\nfly away\n", 2, "unknown command: fly"},
        {"wait\n", 1, "usage: wait"},
        {"wait -1\n", 1, "not a number of seconds"},
        {"wait 1e400\n", 1, "not a number of seconds"},
        {"wait 2s\n", 1, "not a number of seconds"},
        {"start 0\n", 1, "not a dungeon number"},
        {"start 2 endless\n", 1, "usage: start"},
        {"\n\nnow 2024-01-15T10:00:00\n", 3, "not an ISO-8601 time with an offset"},
        {"tap\n", 1, "usage: tap"},
        {"state now\n", 1, "usage: state"},
        {"tile 1\n", 1, "usage: tile"},
        {"tile -1 2\n", 1, "not a row and column"},
        {"ads maybe\n", 1, "usage: ads"},
        {"artefact 5\n", 1, "usage: artefact"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseScript(c.text);
        const auto* error = std::get_if<ScriptError>(&parsed);
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text;
        // Only a part of the message is compared, so its wording may grow as long as this part
        // stays.
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
    }
}

TEST(Script, IsoInstantsConvertToUtcWithTheirOffset) {
    // The offset is taken off to get UTC: 10:00 at +01:00 is 09:00, and 00:30 at -05:30 is 06:00,
    // with an offset of -330 minutes. Seconds may be left out, a space may replace the T, and the
    // half second is not printed.
    const struct {
        const char* text;
        const char* utc;
        int offset;
    } ok[] = {
        {"2024-01-15T10:00:00+01:00", "2024-01-15T09:00:00Z", 60},
        {"2024-01-15T09:00:00Z", "2024-01-15T09:00:00Z", 0},
        {"2024-03-01T00:30-05:30", "2024-03-01T06:00:00Z", -330},
        {"2024-02-29 23:59:59.5+00:00", "2024-02-29T23:59:59Z", 0},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z", 0},
    };
    for (const auto& c : ok) {
        const auto instant = ParseIsoInstant(c.text);
        ASSERT_TRUE(instant) << c.text;
        EXPECT_EQ(instant->utc.ToIso8601(), c.utc) << c.text;
        EXPECT_EQ(instant->offsetMinutes, c.offset) << c.text;
    }
    // In order: no 29 February in 2023, month 13, no time of day, hour 25, a one-digit offset
    // hour, text after the end, and an offset out of range.
    for (const char* bad : {"2023-02-29T10:00:00Z", "2024-13-01T00:00:00Z", "2024-01-15",
                            "2024-01-15T25:00:00Z", "2024-01-15T10:00:00+1:00",
                            "2024-01-15T10:00:00+01:00 trailing", "2024-01-15T10:00:00+15:00"}) {
        EXPECT_FALSE(ParseIsoInstant(bad)) << bad;
    }
}

}  // namespace
}  // namespace ashgrove

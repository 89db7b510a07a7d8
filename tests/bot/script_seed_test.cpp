// The `seed` line of a script: at the top it seeds the game as --seed does, further down it
// re-seeds the draws from there on, and a bot's recording carries its own seed and start time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/bot/bot_runner.h"
#include "app/script_runner.h"
#include "platform/store/memory_store.h"
#include "fixtures/shipped_content.h"

namespace ashgrove {
namespace {

// Runs script text through RunScriptCommand in process and checks where the game's seed comes
// from: the option, a `seed` line, or a bot's recording. RunScript is the one path to a replay; it
// puts the text in a temporary file and hands back the exit code, output and errors as a
// ScriptResult. Tests then compare whole outputs, so any difference in the printed state fails
// them.
struct ScriptResult {
    int code = 0;
    std::string out;
    std::string err;
};

// The file name carries the process id, so test processes running side by side do not share a
// file. Within one process each call reuses the name, so calls must not overlap.
ScriptResult RunScript(const std::string& text, std::uint64_t seed, const std::string& now = {}) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("ashgrove_seed_" + std::to_string(::getpid()) + ".script");
    // The unnamed stream ends with this statement, which flushes and closes the file before the
    // command reads it.
    std::ofstream(file) << text;
    CommonOptions common;
    common.contentDir = ASHGROVE_CONTENT;
    std::ostringstream out, err;
    ScriptResult r;
    r.code = RunScriptCommand(file.string(), seed, now, common, out, err);
    r.out = out.str();
    r.err = err.str();
    std::filesystem::remove(file);
    return r;
}

// Through the loading and title screens into dungeon 1; the floor it rolls shows the seed.
const std::string kToTheFirstFloor =
    "wait 6\n"
    "tap GameScene/TitleScreen/Button\n"
    "wait 1.5\n";
const std::string kStartAndLook =
    "start 1\n"
    "wait 3\n"
    "state\n";

TEST(ScriptSeed, LeadingSeedLineSeedsTheGameAsTheOptionDoes) {
    const std::string now = "now 2024-06-05T12:00:00Z\n";
    const ScriptResult byOption = RunScript(now + kToTheFirstFloor + kStartAndLook, 7);
    // The option says 1 while the line says 7, so equal outputs show that the line wins.
    const ScriptResult byLine = RunScript("seed 7\n" + now + kToTheFirstFloor + kStartAndLook, 1);
    ASSERT_EQ(byOption.code, 0) << byOption.err;
    ASSERT_EQ(byLine.code, 0) << byLine.err;
    EXPECT_EQ(byLine.out, byOption.out);
    const ScriptResult other = RunScript(now + kToTheFirstFloor + kStartAndLook, 8);
    EXPECT_NE(other.out, byOption.out) << "the floor should depend on the seed";
}

TEST(ScriptSeed, SeedLineFurtherDownReseedsFromThere) {
    const std::string text =
        "now 2024-06-05T12:00:00Z\n" + kToTheFirstFloor + "seed 11\n" + kStartAndLook;
    // Options 1 and 2 start the two games apart; only the `seed 11` line ahead of the floor roll
    // can bring them together.
    const ScriptResult a = RunScript(text, 1);
    const ScriptResult b = RunScript(text, 2);
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
}

TEST(ScriptSeed, BadSeedNamesItsLineAndExitsTwo) {
    for (const char* line : {"seed\n", "seed -3\n", "seed 12x\n", "seed 1 2\n",
                             "seed 99999999999999999999999\n"}) {
        const ScriptResult r = RunScript(std::string("state\n") + line, 1);
        EXPECT_EQ(r.code, 2) << line;
        EXPECT_NE(r.err.find(":2: "), std::string::npos) << line << r.err;
        EXPECT_NE(r.err.find("seed"), std::string::npos) << line << r.err;
    }
}

TEST(ScriptSeed, BotRecordingReplaysWithoutSeedOrStartTimeGiven) {
    MemoryStore store;
    BotConfig config;
    config.seed = 13;
    BotRunner bot(config, Shipped(), store, {});
    std::ostringstream script;
    bot.Record(&script);
    std::string error;
    ASSERT_TRUE(bot.Begin(error)) << error;
    ASSERT_TRUE(bot.PlayRun(error).has_value()) << error;
    bot.EndRecording();
    const std::string state = bot.StateLine();

    EXPECT_NE(script.str().find("\nseed 13\n"), std::string::npos);
    // Seed 999 is not the bot's 13 and no start time is passed, so both must come from the
    // recording.
    const ScriptResult replay = RunScript(script.str(), 999);
    ASSERT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(replay.out, state + "\n");
}

}  // namespace
}  // namespace ashgrove

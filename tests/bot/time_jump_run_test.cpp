// The time jump in whole games: bot runs (the final chest, a death with a revive for gems) and
// a replayed script come out the same, tap for tap and state line for state line, whether the
// headless backend jumps over quiet frames or steps every one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot/bot_runner.h"
#include "app/script_runner.h"
#include "platform/store/memory_store.h"
#include "fixtures/shipped_content.h"

namespace ashgrove {
namespace {

// Plays bot games and replays their recordings in two modes, jumping over quiet frames or stepping
// each one, and demands equal results. PlayBot gathers a played game into a Game, and
// ExpectSameGame compares two of them. For scripts, the recording of one bot game gets extra
// `state` lines and Replay runs it in both modes. The clock's frame count must match between
// modes, while the count of frames really stepped must be far lower when jumping.
struct Game {
    std::string script;
    std::string state;
    std::vector<RunResult> runs;
    std::int64_t stepped = 0;
    std::int64_t frames = 0;
};

// The store is taken by value, so the bot works on this call's own object and a caller can pass
// the same prepared store to both modes. A failed run is reported but not added, so `runs` can be
// shorter than asked; callers check its size before they index it.
Game PlayBot(std::uint64_t seed, int runs, bool stepEveryFrame, MemoryStore store = {},
             int dungeon = 1) {
    BotConfig config;
    config.seed = seed;
    config.dungeon = dungeon;
    config.stepEveryFrame = stepEveryFrame;
    BotRunner bot(config, Shipped(), store, {});
    std::ostringstream script;
    bot.Record(&script);
    Game game;
    std::string error;
    EXPECT_TRUE(bot.Begin(error)) << error;
    for (int i = 0; i < runs; ++i) {
        std::optional<RunResult> run = bot.PlayRun(error);
        EXPECT_TRUE(run.has_value()) << error;
        if (run) game.runs.push_back(*run);
    }
    bot.EndRecording();
    game.script = script.str();
    game.state = bot.StateLine();
    game.stepped = bot.game().headless().SteppedFrames();
    game.frames = bot.game().engine().clock.FrameCount();
    return game;
}

void ExpectSameGame(const Game& jumped, const Game& stepped) {
    EXPECT_EQ(jumped.script, stepped.script);
    EXPECT_EQ(jumped.state, stepped.state);
    EXPECT_EQ(jumped.frames, stepped.frames);
    // The loop below indexes both lists with one counter, so unequal sizes must stop here. The
    // assertion leaves only this function, not the calling test.
    ASSERT_EQ(jumped.runs.size(), stepped.runs.size());
    for (std::size_t i = 0; i < jumped.runs.size(); ++i) {
        const RunResult& a = jumped.runs[i];
        const RunResult& b = stepped.runs[i];
        EXPECT_EQ(a.outcome, b.outcome) << "run " << i;
        EXPECT_EQ(a.floor, b.floor) << "run " << i;
        EXPECT_EQ(a.gold, b.gold) << "run " << i;
        EXPECT_EQ(a.gems, b.gems) << "run " << i;
        EXPECT_EQ(a.experience, b.experience) << "run " << i;
        EXPECT_EQ(a.monstersKilled, b.monstersKilled) << "run " << i;
        EXPECT_EQ(a.revives, b.revives) << "run " << i;
        EXPECT_EQ(a.frames, b.frames) << "run " << i;
    }
    // With every frame stepped, the backend's count equals the clock's.
    EXPECT_EQ(stepped.stepped, stepped.frames);
    // The jumping game must step less than a third of the frames: against 9000 stepped, 2999
    // passes and 3000 fails.
    EXPECT_LT(jumped.stepped * 3, stepped.stepped) << "the jump should step a fraction of frames";
}

TEST(TimeJumpRun, BotRunsToTheFinalChestAreTheSameJumpedOrStepped) {
    for (std::uint64_t seed : {1u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Game jumped = PlayBot(seed, 2, false);
        const Game stepped = PlayBot(seed, 2, true);
        ASSERT_EQ(jumped.runs.size(), 2u);
        EXPECT_EQ(jumped.runs[0].outcome, RunOutcome::finished);
        ExpectSameGame(jumped, stepped);
    }
}

TEST(TimeJumpRun, DeathAndReviveForGemsAreTheSameJumpedOrStepped) {
    // Deep in the game with a hero at his first level: dungeon 10 kills him, and 10 gems pay
    // one revival.
    MemoryStore store;
    store.SetInt("LocationsFinished", 9);
    store.SetInt("GemsSingleValue", 10);
    const Game jumped = PlayBot(1, 1, false, store, 10);
    const Game stepped = PlayBot(1, 1, true, store, 10);
    ASSERT_EQ(jumped.runs.size(), 1u);
    // The revival does not change the outcome: the gems are spent on the first death, so the next
    // one ends the run as died.
    EXPECT_EQ(jumped.runs[0].outcome, RunOutcome::died);
    EXPECT_EQ(jumped.runs[0].revives, 1);
    ExpectSameGame(jumped, stepped);
}

// The recording with a `state` line after every command, so that the two replays are
// compared all the way through and not only at the end.
std::string StateAfterEveryCommand(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        out << line << "\n";
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. `tap X` gains a `state` line after it, while lines such as `seed 8` pass
        // through unchanged.
        if (line.rfind("tap ", 0) == 0 || line.rfind("tile ", 0) == 0 ||
            line.rfind("wait ", 0) == 0) {
            out << "state\n";
        }
    }
    return out.str();
}

std::vector<std::string> Replay(const std::string& script, bool stepEveryFrame) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("ashgrove_jump_" + std::to_string(::getpid()) + ".script");
    std::ofstream(file) << script;
    CommonOptions common;
    common.contentDir = ASHGROVE_CONTENT;
    std::ostringstream out, err;
    // The seed of 1 is only a filler, as the recording carries its own `seed` line.
    const int code = RunScriptCommand(file.string(), 1, {}, common, out, err, stepEveryFrame);
    std::filesystem::remove(file);
    // A function that returns a value cannot use the ASSERT macros, so a failed replay is reported
    // here and its lines are still returned.
    EXPECT_EQ(code, 0) << err.str();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(TimeJumpRun, ScriptedRunGivesTheSameStateLinesJumpedOrStepped) {
    const Game played = PlayBot(8, 1, false);
    const std::string script = StateAfterEveryCommand(played.script);
    const std::vector<std::string> jumped = Replay(script, false);
    const std::vector<std::string> stepped = Replay(script, true);
    // Two empty outputs would compare equal, so this makes sure there is something to compare.
    ASSERT_GT(stepped.size(), 100u);
    ASSERT_EQ(jumped.size(), stepped.size());
    for (std::size_t i = 0; i < stepped.size(); ++i) {
        // Stops at the first difference, since the states after it would mostly differ as a
        // consequence.
        ASSERT_EQ(jumped[i], stepped[i]) << "state line " << i + 1;
    }
    // The loop has shown both replays equal, so checking one last line ties both to the game the
    // bot played live.
    EXPECT_EQ(stepped.back(), played.state);
}

}  // namespace
}  // namespace ashgrove

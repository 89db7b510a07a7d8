// Whole bot runs on the shipped content: a recording replays to the same end state, the same
// seed plays the same game, the summary adds up, and a data folder the bot played on starts
// like a player's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/bot/bot_runner.h"
#include "app/bot/bot_summary.h"
#include "app/bot_command.h"
#include "app/game_session.h"
#include "app/script_runner.h"
#include "core/content.h"
#include "core/globals.h"
#include "platform/audio.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/store/memory_store.h"
#include "ui/main_menu.h"
#include "fixtures/shipped_content.h"

namespace ashgrove {
namespace {

CommonOptions WithContent(const std::string& dataDir = {}) {
    CommonOptions common;
    common.contentDir = ASHGROVE_CONTENT;
    common.dataDir = dataDir;
    return common;
}

// A folder that lives as long as the object and is deleted with it. Stores opened inside it should
// be closed before that.
class TempFolder {
  public:
    TempFolder() {
        // The process id keeps test programs running side by side apart, and the counter keeps the
        // folders within one program apart.
        path_ = std::filesystem::temp_directory_path() /
                ("ashgrove_bot_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        // Process ids come round again, so a folder left by an interrupted run could bear the same
        // name. It is emptied before use.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error code form does not throw on a file system error, which matters in a
        // destructor: an exception leaving it would end the program.
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path(const std::string& name = {}) const {
        return name.empty() ? path_.string() : (path_ / name).string();
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// What is kept of a bot's game once the runner is gone: the recorded commands, the state line at
// the end and the result of each run that could be played.
struct PlayedGame {
    std::string script;
    std::string state;
    std::vector<RunResult> runs;
};

// A save deep into the game with a hero still at his first level: dungeon 10 kills him.
void HardSave(MemoryStore& store, int gems) {
    // Nine finished locations are what opens dungeon 10; a fresh save offers only the first. The
    // values have to be in the store before the bot begins.
    store.SetInt("LocationsFinished", 9);
    store.SetInt("GemsSingleValue", gems);
}

// The store is taken by value, so the game plays on its own copy and the caller's save stays as it
// was.
PlayedGame PlayBot(std::uint64_t seed, int runs, MemoryStore store = {}, int dungeon = 1) {
    BotConfig config;
    config.seed = seed;
    config.dungeon = dungeon;
    BotRunner bot(config, Shipped(), store, {});
    std::ostringstream script;
    // Recording starts before Begin, so that what happens on the way into the game is in the
    // script too and a replay can start from nothing.
    bot.Record(&script);
    PlayedGame played;
    std::string error;
    // An EXPECT and not an ASSERT, because ASSERT can only be used in functions that return void.
    // A run that fails is left out of the results, so callers check their number.
    EXPECT_TRUE(bot.Begin(error)) << error;
    for (int i = 0; i < runs; ++i) {
        std::optional<RunResult> run = bot.PlayRun(error);
        EXPECT_TRUE(run.has_value()) << error;
        if (run) played.runs.push_back(*run);
    }
    // The recording is ended before the script is read, and the state line is taken after the last
    // run, the point a replay should arrive at.
    bot.EndRecording();
    played.script = script.str();
    played.state = bot.StateLine();
    return played;
}

// Skips empty lines, so a trailing line break does not hide the last real one. Text without any
// content gives an empty string.
std::string LastLine(const std::string& text) {
    std::string line, last;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty()) last = line;
    }
    return last;
}

// Plays a recorded script through the script command and returns the last line it prints, which
// the tests compare with the bot's own state line. The seed and the save must match those of the
// recording, or the same taps would meet another game.
std::string Replay(const std::string& script, std::uint64_t seed, const std::string& dataDir) {
    TempFolder folder;
    const std::string file = folder.Path("run.script");
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the command opens it.
    std::ofstream(file) << script;
    std::ostringstream out, err;
    const int code =
        RunScriptCommand(file, seed, "2024-06-05T12:00:00Z", WithContent(dataDir), out, err);
    EXPECT_EQ(code, 0) << err.str();
    return LastLine(out.str());
}

TEST(BotRun, RecordingReplaysToTheSameEndState) {
    const PlayedGame played = PlayBot(5, 2);
    ASSERT_EQ(played.runs.size(), 2u);
    EXPECT_EQ(played.runs[0].outcome, RunOutcome::finished);
    EXPECT_GT(played.runs[0].monstersKilled, 0);
    EXPECT_EQ(Replay(played.script, 5, {}), played.state);
}

TEST(BotRun, DeathRevivesForGemsWhileTheyLastThenGivesUp) {
    MemoryStore store;
    HardSave(store, 10);
    // The gems of a run are a difference, not a balance: going from 10 to 0 is reported as -10.
    const PlayedGame played = PlayBot(1, 1, store, 10);
    ASSERT_EQ(played.runs.size(), 1u);
    EXPECT_EQ(played.runs[0].outcome, RunOutcome::died);
    EXPECT_EQ(played.runs[0].revives, 1) << "10 gems pay the first revival, not the second";
    EXPECT_EQ(played.runs[0].gems, -10);

    // The same game replayed from a data folder holding the same save.
    TempFolder folder;
    {
        // The inner block closes this store before the replay opens the same folder, and the flush
        // makes sure the two values have been written. They have to equal those of HardSave above.
        SqliteStore::OpenResult opened = OpenDataFolderStore(folder.Path());
        ASSERT_NE(opened.store, nullptr) << opened.error;
        opened.store->SetInt("LocationsFinished", 9);
        opened.store->SetInt("GemsSingleValue", 10);
        ASSERT_TRUE(opened.store->Flush());
    }
    EXPECT_EQ(Replay(played.script, 1, folder.Path()), played.state);
}

// Runs after runs in one game: what the looks hold (the silent device's voices) is let go as
// the runs end, so a long session does not grow.
TEST(BotRun, SoundsThatEndedAreLetGoRunAfterRun) {
    MemoryStore store;
    BotConfig config;
    config.seed = 4;
    BotRunner bot(config, Shipped(), store, {});
    std::string error;
    ASSERT_TRUE(bot.Begin(error)) << error;
    const RecordingAudioDevice* audio = bot.game().silentAudio();
    ASSERT_NE(audio, nullptr);
    // The limit is the same after each of the four runs, so voices piling up from run to run would
    // break it.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(bot.PlayRun(error).has_value()) << error;
        // A run starts some hundred sounds; what still sounds at its end is the music and the
        // last few effects.
        EXPECT_LE(audio->SoundingVoices(), 8u) << "after run " << i + 1;
    }
}

TEST(BotRun, SameSeedSameGameOtherSeedOtherGame) {
    const PlayedGame first = PlayBot(9, 1);
    const PlayedGame again = PlayBot(9, 1);
    EXPECT_EQ(first.state, again.state);
    EXPECT_EQ(first.script, again.script);
    const PlayedGame other = PlayBot(10, 1);
    // Only the scripts are compared here, since two different games could still happen to end in
    // the same state line.
    EXPECT_NE(first.script, other.script);
}

TEST(BotRun, SummaryAddsUp) {
    BotOptions options;
    options.seed = 3;
    options.runs = 6;
    options.json = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunBotCommand(options, WithContent(), out, err), 0) << err.str();
    const nlohmann::json summary = nlohmann::json::parse(out.str());
    EXPECT_EQ(summary["runs"], 6);
    // A run ends in exactly one of the three ways, so the counts must add up to the 6 runs asked
    // for. The floors below have to give the same total, each run being counted once under the
    // floor it ended on.
    EXPECT_EQ(
        summary["finished"].get<int>() + summary["died"].get<int>() + summary["left"].get<int>(),
        6);
    int histogram = 0;
    for (const auto& [floor, count] : summary["floors"].items()) histogram += count.get<int>();
    EXPECT_EQ(histogram, 6);
    EXPECT_GT(summary["runs_per_second"].get<double>(), 0.0);
    EXPECT_GT(summary["monsters_killed"].get<int>(), 0);
    EXPECT_EQ(summary["seed"], 3);
}

TEST(BotRun, OutcomesAreCountedByHowTheRunEnded) {
    BotSummary summary;
    RunResult run;
    for (RunOutcome outcome :
         {RunOutcome::finished, RunOutcome::died, RunOutcome::died, RunOutcome::left}) {
        run.outcome = outcome;
        // Puts the one finished run on floor 10 and the other three on floor 3, so the histogram
        // must show 1 and 3. With 4 gold each, the mean is 16 / 4 = 4.
        run.floor = outcome == RunOutcome::finished ? 10 : 3;
        run.gold = 4;
        summary.Add(run);
    }
    EXPECT_EQ(summary.runs, 4);
    EXPECT_EQ(summary.finished, 1);
    EXPECT_EQ(summary.died, 2);
    EXPECT_EQ(summary.left, 1);
    EXPECT_EQ(summary.floors.at(3), 3);
    EXPECT_EQ(summary.floors.at(10), 1);
    EXPECT_DOUBLE_EQ(summary.Mean(summary.gold), 4.0);
}

TEST(BotRun, DataFolderItPlayedOnStartsLikeAPlayersSave) {
    TempFolder folder;
    BotOptions options;
    options.seed = 2;
    options.runs = 2;
    options.json = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunBotCommand(options, WithContent(folder.Path()), out, err), 0) << err.str();
    const nlohmann::json summary = nlohmann::json::parse(out.str());
    // The folder was new, so the kills of these two runs are all the kills the save can hold. The
    // game opened below must load exactly this number.
    const int killed = summary["monsters_killed"].get<int>();
    ASSERT_GT(killed, 0);

    SqliteStore::OpenResult opened = OpenDataFolderStore(folder.Path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    // The clock and the opened store are declared before the game because it is given pointers to
    // them: they have to outlive it.
    FixedClock clock(*DateTime::FromCivil({2024, 6, 6, 9, 0, 0}), 0);
    GameSetup setup;
    setup.content = &Shipped();
    setup.store = opened.store.get();
    setup.clock = &clock;
    Game game(setup);
    // Time has to pass before the title button can be tapped, and again after the tap before the
    // main menu is shown.
    game.headless().Advance(6.0);
    ASSERT_EQ(game.engine().input.TapNode("GameScene/TitleScreen/Button").result, TapResult::ok);
    game.headless().Advance(1.5);
    EXPECT_TRUE(MainMenu::instance && MainMenu::instance->isShown);
    EXPECT_EQ(Globals::playerStats.totalMonstersKilled, killed);
    EXPECT_GT(Globals::playerStats.gold, 0);
}

TEST(BotRun, RefusesWhatAPlayerCouldNotDo) {
    struct Case {
        const char* name;
        BotOptions options;
        const char* message;
    };
    BotOptions noRuns, badHero, locked;
    // Each set of options differs from the defaults in one value only, so a refusal can be put
    // down to that value.
    noRuns.runs = 0;
    badHero.hero = 6;
    locked.dungeon = 4;  // a fresh save has only the first dungeon open
    for (const Case& c : {Case{"no runs", noRuns, "--runs"}, Case{"hero 6", badHero, "--hero"},
                          Case{"locked dungeon", locked, "cannot be picked"}}) {
        std::ostringstream out, err;
        // A refusal is exit code 2 with a message on the error stream. Only a telling part of the
        // message is compared, so its wording can change around that part.
        EXPECT_EQ(RunBotCommand(c.options, WithContent(), out, err), 2) << c.name;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.name << ": " << err.str();
    }
}

}  // namespace
}  // namespace ashgrove

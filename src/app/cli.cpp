/*
 * Turns argv into one call of a command function and returns its exit code. RunCli binds each
 * subcommand's options to local variables, which app.parse fills and the branches after it read.
 * Play, script and bot pass their common options on whole, while floors and store are handed just
 * the folder they work on, with its default worked out here. With no subcommand the game itself
 * starts.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "app/game_session.h"
#include "app/bot_command.h"
#include "app/client_command.h"
#include "app/floors_command.h"
#include "app/script_runner.h"
#include "app/store_command.h"

namespace ashgrove {
namespace {

// The options every subcommand takes: folders and the settings as flags.
void AddCommonOptions(CLI::App& command, CommonOptions& common) {
    command.add_option("--data-dir", common.dataDir, "folder of the save and the settings file");
    command.add_option("--content", common.contentDir, "content folder (game data, mods)");
    for (const SettingInfo& s : SettingsTable()) {
        // The callbacks run inside app.parse, after this loop has ended, so common and the table's
        // entries must both live until then. s.field is a member pointer, which lets one lambda
        // fill whichever setting the row names.
        command.add_option_function<std::string>(
            s.flag,
            [&common, &s](const std::string& value) {
                common.flagSettings.*(s.field) = value;
                // Noted even when the value equals the default, so that a flag given can be told
                // from one left out.
                common.flagsGiven.push_back(s.key);
            },
            s.help);
    }
}

// Linux links /proc/self/exe to the running binary, which finds its folder whatever the working
// directory; a failed read gives an empty string instead of an exception.
std::string ExecutableDir() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

}  // namespace

// For a binary in /opt/ashgrove/bin this tries /opt/ashgrove/bin/content, then
// /opt/ashgrove/share/ashgrove/content, and else returns the path set at build time without
// checking that it exists.
std::string DefaultContentDir() {
    const std::string beside = ExecutableDir() + "/content";
    if (std::filesystem::is_directory(beside)) return beside;
    const std::string shared = ExecutableDir() + "/../share/ashgrove/content";
    if (std::filesystem::is_directory(shared)) return shared;
    return ASHGROVE_SOURCE_CONTENT;
}

int RunCli(int argc, char** argv) {
    CLI::App app{"Ashgrove: a dungeon crawler of five heroes, ten-floor dungeons and covered tiles.",
                 "ashgrove"};
    app.set_version_flag("--version", std::string("ashgrove ") + ASHGROVE_VERSION);
    app.require_subcommand(0, 1);

    CommonOptions playCommon;
    CLI::App* play = app.add_subcommand("play", "play the game (the default)");
    AddCommonOptions(*play, playCommon);
    ClientOptions client;
    play->add_option("--script", client.scriptFile,
                     "play a script in the window (script commands and `screenshot <name>`)")
        ->check(CLI::ExistingFile);
    play->add_option("--screenshot-dir", client.screenshotDir, "folder for the script's screenshots");
    // The check refuses 0 because RunClientCommand reads 0 as no benchmark asked for.
    play->add_option("--benchmark-frames", client.benchmarkFrames,
                     "draw N frames of a run and print frame-time statistics")
        ->check(CLI::PositiveNumber);
    play->add_option("--benchmark-idle", client.benchmarkIdleSeconds,
                     "measure the CPU share of the idle main menu over SECONDS")
        ->check(CLI::Range(1.0, 3600.0));
    play->add_option("--seed", client.seed, "seed of a scripted game's random draws");
    play->add_option("--now", client.now, "local clock at the start of a script, ISO-8601 with offset");
    play->add_option("--record", client.recordFile,
                     "write the game as a script that `ashgrove script FILE` replays");

    CommonOptions scriptCommon;
    std::string scriptFile;
    std::uint64_t seed = 1;
    std::string now;
    CLI::App* script = app.add_subcommand("script", "play a script headless, one JSON line per `state` or `scene`");
    script->add_option("FILE", scriptFile, "the script")->required()->check(CLI::ExistingFile);
    script->add_option("--seed", seed, "seed of the game's random draws");
    script->add_option("--now", now, "local clock at the start, ISO-8601 with offset");
    bool scriptEveryFrame = false;
    script->add_flag("--step-every-frame", scriptEveryFrame,
                     "step every frame instead of jumping over frames in which nothing is due");
    AddCommonOptions(*script, scriptCommon);

    CommonOptions storeCommon;
    std::vector<std::string> storeArgs;
    CLI::App* store = app.add_subcommand("store", "read and write the save: dump [--raw] | get KEY | set KEY VALUE");
    bool storeRaw = false;
    store->add_option("ARGS", storeArgs, "dump [--raw], get KEY or set KEY VALUE")->required();
    store->add_flag("--raw", storeRaw, "dump the values exactly as stored");
    AddCommonOptions(*store, storeCommon);

    CommonOptions floorsCommon;
    CLI::App* floors = app.add_subcommand(
        "floors", "roll floors, one JSON object each: --seed S --count N --dungeon D [--floor F] "
                  "[--infinite] [--ads-ready] [--hero H]");
    // The flags named in the help text are not declared to the parser, so they stay in remaining()
    // and reach RunFloorsCommand as typed; the common options are still taken out first.
    floors->allow_extras();
    AddCommonOptions(*floors, floorsCommon);

    CommonOptions botCommon;
    BotOptions botOptions;
    CLI::App* bot = app.add_subcommand("bot", "play whole runs with the bot and print what they came to");
    bot->add_option("--seed", botOptions.seed, "seed of the game's random draws");
    // The ranges of runs, dungeon and hero are checked in RunBotCommand, not by the parser.
    bot->add_option("--runs", botOptions.runs, "runs to play");
    bot->add_option("--dungeon", botOptions.dungeon, "dungeon number, as in the dungeon list");
    bot->add_option("--hero", botOptions.hero, "hero 1 to 5 (default: the one the save has selected)");
    bot->add_flag("--infinite", botOptions.infinite, "the endless dungeon offered after dungeon D");
    bot->add_flag("--json", botOptions.json, "the summary as one JSON object");
    bot->add_option("--record", botOptions.record, "write the runs as a script for `ashgrove script`");
    bot->add_flag("--step-every-frame", botOptions.stepEveryFrame,
                  "step every frame instead of jumping over frames in which nothing is due");
    AddCommonOptions(*bot, botCommon);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive as exceptions too; exit prints their text, or the error, and
        // returns 0 for those two.
        return app.exit(e);
    }

    if (bot->parsed()) {
        // The progress line rewrites itself with carriage returns, which would clutter a log file,
        // so it is on only when stderr is a terminal.
        botOptions.progress = isatty(STDERR_FILENO) != 0;
        return RunBotCommand(botOptions, botCommon, std::cout, std::cerr);
    }
    if (script->parsed()) {
        return RunScriptCommand(scriptFile, seed, now, scriptCommon, std::cout, std::cerr,
                                scriptEveryFrame);
    }
    if (floors->parsed()) {
        const std::string dir = floorsCommon.contentDir.empty() ? DefaultContentDir() : floorsCommon.contentDir;
        return RunFloorsCommand(floors->remaining(), dir, std::cout, std::cerr);
    }
    if (store->parsed()) {
        const std::string dir = storeCommon.dataDir.empty() ? DefaultDataDir() : storeCommon.dataDir;
        // The parser took --raw out of the words, so it goes back in behind the first one: dump
        // becomes dump --raw. The test for an empty list keeps the insert position within the
        // vector.
        if (storeRaw) storeArgs.insert(storeArgs.begin() + (storeArgs.empty() ? 0 : 1), "--raw");
        return RunStoreCommand(storeArgs, dir, std::cout, std::cerr);
    }
    // The count tells a typed --seed from the default value; without one, a game played by hand is
    // seeded from the system clock.
    client.seedGiven = play->count("--seed") > 0;
    return RunClientCommand(playCommon, client, std::cout, std::cerr);
}

}  // namespace ashgrove

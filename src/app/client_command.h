#pragma once
// `ashgrove play`: the game in the desktop window. With a script it plays the script's
// commands in the real client (the commands of `ashgrove script` plus `screenshot <name>`);
// with a frame count it runs the frame benchmark; with a record file it writes the game as a
// script that `ashgrove script` replays headless to the same state.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "app/cli.h"
#include "app/script.h"

namespace ashgrove {

struct ClientOptions {
    std::string scriptFile;     // empty: the player plays
    std::string screenshotDir;  // required with a script: where `screenshot <name>` writes
    int benchmarkFrames = 0;    // above 0: measure that many busy frames and print statistics
    double benchmarkIdleSeconds = 0;  // above 0: the CPU share of that long an idle main menu
    std::uint64_t seed = 1;     // scripts and the benchmark; a free game seeds from the clock
    bool seedGiven = false;     // --seed was given: a recorded free game uses it too
    std::string now;            // scripts: the local clock at the start, ISO-8601 with offset
    std::string recordFile;     // not empty: the game is written there as a replayable script
};

// One step of a client script: a script command, or a screenshot of the canvas.
struct ClientStep {
    int line = 0;
    bool screenshot = false;
    std::string name;       // screenshot: the file name without ".png"
    ScriptCommand command;  // otherwise
    std::string text;       // the line as written, comment left out
};

// The script language of `ashgrove script` with `screenshot <name>` lines; a name is letters,
// digits, '-', '_' and '.', so that it stays a file inside the screenshot folder.
std::variant<std::vector<ClientStep>, ScriptError> ParseClientScript(const std::string& text);

// Exit codes: 0 done, 1 the save could not be written, 2 no display, bad options, a bad
// script or a command that could not be carried out.
int RunClientCommand(const CommonOptions& common, const ClientOptions& client, std::ostream& out,
                     std::ostream& err);

}  // namespace ashgrove

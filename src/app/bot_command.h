#pragma once
// `ashgrove bot`: plays whole runs with the bot on an in-memory store (or a data folder's, as a
// player would) and prints what they came to; `--record` writes the runs as a replayable script.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/cli.h"

namespace ashgrove {

struct BotOptions {
    std::uint64_t seed = 1;
    int runs = 1;
    int dungeon = 1;
    int hero = 0;  // 0: the hero the save has selected
    bool infinite = false;
    bool json = false;
    std::string record;     // empty: no recording
    bool progress = false;  // a progress line on `err` (the command line sets it on a terminal)
    bool stepEveryFrame = false;  // no time jump: the same runs, frame by frame
};

// Exit codes: 0 done, 1 the save could not be written, 2 bad options or a run that could not be
// played through.
int RunBotCommand(const BotOptions& options, const CommonOptions& common, std::ostream& out,
                  std::ostream& err);

}  // namespace ashgrove

#pragma once
// Scripts of the headless automation harness: one command a line, "#" starts a comment.
//   now <ISO-8601 with offset>   set the local clock
//   wait <seconds>               advance the frame clock
//   tap <node path>              tap a named node
//   start <dungeon> [infinite]   start a run as the dungeon list would
//   state                        one JSON line: progress record, run state, windows shown
//   scene <node path>            one JSON line: the visible subtree of a node
//   tile <row> <column>          tap a tile of the floor (row 0 at the bottom)
//   ads none|ready|succeed|fail  what the rewarded-ad service answers from now on
//   artefact <slot>              tap artefact button 1 to 4 of the run
//   seed <whole number>          re-seed the random draws as --seed does
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/date_time.h"

namespace ashgrove {

struct LocalInstant {
    DateTime utc;           // kind utc
    int offsetMinutes = 0;  // the zone the instant was written in
};

struct ScriptCommand {
    enum class Kind { now, wait, tap, start, state, scene, tile, ads, artefact, seed };
    Kind kind = Kind::state;
    int line = 0;
    LocalInstant instant;   // now
    double seconds = 0;     // wait
    std::string path;       // tap, scene
    int dungeon = 0;        // start
    bool infinite = false;  // start
    int row = 0;            // tile; the slot of artefact
    int column = 0;         // tile
    std::string answer;     // ads
    std::uint64_t seed = 0; // seed
};

struct ScriptError {
    int line = 0;
    std::string message;
};

using ParsedScript = std::variant<std::vector<ScriptCommand>, ScriptError>;

ParsedScript ParseScript(const std::string& text);

// "2024-01-15T10:00:00+01:00", "2024-01-15T09:00:00Z", seconds optional, fraction allowed.
// An offset (or Z) is required: a time without a zone would mean something else on every machine.
std::optional<LocalInstant> ParseIsoInstant(const std::string& text);

}  // namespace ashgrove

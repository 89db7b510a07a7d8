#pragma once
// `ashgrove script`: the game run headless on the frame clock, driven by a script of taps and
// waits.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/cli.h"
#include "platform/clock.h"

namespace ashgrove {

class Engine;
class Game;
class Node;
struct ScriptCommand;

// Exit codes: 0 done, 2 a bad script, bad options or a command that could not be carried out.
// The game jumps over frames in which nothing is due unless `stepEveryFrame`; the output is
// the same either way.
int RunScriptCommand(const std::string& file, std::uint64_t seed, const std::string& now,
                     const CommonOptions& options, std::ostream& out, std::ostream& err,
                     bool stepEveryFrame = false);

// The clock of a scripted game: the system's time at the start, frozen, unless `now` (ISO-8601
// with offset) gives one.
FixedClock ScriptStartClock(const std::string& now);
// The whole file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

// A `seed` or `now` line, which sets up the game before it starts rather than running in it:
// applied to `seed` or `clock` (true), or left alone (false) for any other command.
bool ApplySetupCommand(const ScriptCommand& command, std::uint64_t& seed, FixedClock& clock);

// Carries out one command on a running game; false after writing why to `err`.
bool ExecuteScriptCommand(Game& game, FixedClock& clock, const ScriptCommand& command,
                          std::ostream& out, std::ostream& err);
// A `tile` command carried out on the tile's node (null: none there), for a caller that holds
// the node already: what ExecuteScriptCommand does with the node it looks up.
bool TapTileNode(Engine& engine, Node* tile, const ScriptCommand& command, std::ostream& err);
// The same for a `tap` command on the node at its path (null: none there).
bool TapHeldNode(Engine& engine, Node* node, const ScriptCommand& command, std::ostream& err);

}  // namespace ashgrove

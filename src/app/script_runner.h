#pragma once
// `ashgrove script` and, until the desktop client is built, `ashgrove play`: the game run
// headless on the frame clock, driven by a script of taps and waits.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/cli.h"

namespace ashgrove {

class Game;
struct ScriptCommand;

// Exit codes: 0 done, 2 a bad script, bad options or a command that could not be carried out.
int RunScriptCommand(const std::string& file, std::uint64_t seed, const std::string& now,
                     const CommonOptions& options, std::ostream& out, std::ostream& err);
int RunPlayCommand(const CommonOptions& options, std::ostream& out, std::ostream& err);

// Carries out one command on a running game; false after writing why to `err`.
class FixedClock;
bool ExecuteScriptCommand(Game& game, FixedClock& clock, const ScriptCommand& command,
                          std::ostream& out, std::ostream& err);

}  // namespace ashgrove

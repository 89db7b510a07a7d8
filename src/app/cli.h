#pragma once
// The command line of the one ashgrove binary: the game and its headless tools.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"

namespace ashgrove {

// What every subcommand accepts.
struct CommonOptions {
    std::string dataDir;     // empty: the user's data folder
    std::string contentDir;  // empty: the installed content
    Settings flagSettings;   // settings given as flags
    std::vector<std::string> flagsGiven;  // keys of the settings given as flags
};

int RunCli(int argc, char** argv);

// The content folder that ships with this build: next to the binary (installed), else the
// source tree's content folder.
std::string DefaultContentDir();

}  // namespace ashgrove

#pragma once
// What every game-running subcommand prepares from its options: the settings (file, then
// flags), the content folder and the store (the data folder's, or one in memory).
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/cli.h"
#include "app/settings.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "platform/store/preferences_store.h"

namespace ashgrove {

struct RunSetup {
    Settings settings;
    Content content;
    std::unique_ptr<PreferencesStore> store;
    std::string dataDir;  // empty with an in-memory store

    ExternalLinks Links() const;
};

enum class StoreChoice { dataFolder, memoryUnlessDataDirGiven };

// Nullopt after writing a message to `err` when something cannot be used.
std::optional<RunSetup> PrepareRun(const CommonOptions& options, StoreChoice storeChoice,
                                   std::ostream& err);

}  // namespace ashgrove

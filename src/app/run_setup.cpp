/*
 * Turns the common options into a RunSetup in a fixed order: settings, then content, then store.
 * The first step that fails writes its message to err and ends the preparation, so a store is
 * opened only after the settings and content have been accepted.
 */
#include "app/run_setup.h"

#include <algorithm>
#include <ostream>

#include "platform/sqlite/sqlite_store.h"
#include "platform/store/memory_store.h"

namespace ashgrove {
namespace {

std::optional<Settings> ReadSettings(const CommonOptions& options, const std::string& dataDir,
                                     std::ostream& err) {
    Settings settings;
    // An empty dataDir means an in-memory run: no settings file is read, and the defaults plus the
    // flags apply.
    if (!dataDir.empty()) {
        SettingsLoadResult file = LoadSettingsFile(dataDir + "/settings.json");
        for (const std::string& w : file.warnings) err << "ashgrove: " << w << "\n";
        if (file.error) {
            err << "ashgrove: " << *file.error << "\n";
            return std::nullopt;
        }
        settings = file.settings;
    }
    // Only keys named in flagsGiven are copied, so a flag that was not given cannot overwrite the
    // file's value with its default.
    for (const SettingInfo& s : SettingsTable()) {
        const auto& given = options.flagsGiven;
        if (std::find(given.begin(), given.end(), s.key) != given.end()) {
            settings.*(s.field) = options.flagSettings.*(s.field);
        }
    }
    // Checks the merged result, whichever of file and flags a value came from.
    if (auto problem = ValidateSettings(settings)) {
        err << "ashgrove: " << *problem << "\n";
        return std::nullopt;
    }
    return settings;
}

}  // namespace

ExternalLinks RunSetup::Links() const {
    return {settings.facebookLink, settings.twitterLink, settings.storePageLink};
}

std::optional<RunSetup> PrepareRun(const CommonOptions& options, StoreChoice storeChoice,
                                   std::ostream& err) {
    RunSetup run;
    // memoryUnlessDataDirGiven with an empty dataDir is the one case that stays in memory, and
    // run.dataDir is then left empty.
    const bool onDisk = storeChoice == StoreChoice::dataFolder || !options.dataDir.empty();
    if (onDisk) run.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;

    auto settings = ReadSettings(options, run.dataDir, err);
    if (!settings) return std::nullopt;
    run.settings = *settings;

    const std::string contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    ContentResult content = LoadContent(contentDir);
    if (!content.ok()) {
        err << "ashgrove: cannot start with this content: " << content.error().Message() << "\n";
        return std::nullopt;
    }
    run.content = std::move(content.content());

    if (onDisk) {
        SqliteStore::OpenResult opened = OpenDataFolderStore(run.dataDir);
        if (!opened.store) {
            err << "ashgrove: " << opened.error << "\n";
            return std::nullopt;
        }
        run.store = std::move(opened.store);
    } else {
        run.store = std::make_unique<MemoryStore>();
    }
    return run;
}

}  // namespace ashgrove

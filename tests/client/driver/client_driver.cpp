// A small front end of the desktop client for its end-to-end test: the options of
// `ashgrove play`, handed to RunClientCommand as the binary's play command hands them.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/client_command.h"

int main(int argc, char** argv) {
    ashgrove::CommonOptions common;
    ashgrove::ClientOptions client;
    CLI::App app{"the desktop client", "client_driver"};
    app.add_option("--data-dir", common.dataDir);
    app.add_option("--content", common.contentDir);
    app.add_option("--script", client.scriptFile)->check(CLI::ExistingFile);
    app.add_option("--screenshot-dir", client.screenshotDir);
    app.add_option("--benchmark-frames", client.benchmarkFrames);
    app.add_option("--benchmark-idle", client.benchmarkIdleSeconds);
    app.add_option("--seed", client.seed);
    app.add_option("--now", client.now);
    app.add_option("--record", client.recordFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    client.seedGiven = app.count("--seed") > 0;
    return ashgrove::RunClientCommand(common, client, std::cout, std::cerr);
}

// A whole 10-floor run of dungeon 1 by the bot on an in-memory store: from the main menu through
// every floor to the final chest and out through the pause window, on one game reused from run
// to run as `ashgrove bot` does. The headless backend jumps over the frames in which nothing
// the rules depend on is due, as the bot command does.
#include <benchmark/benchmark.h>

#include <string>

#include "app/bot/bot_runner.h"
#include "core/content.h"
#include "platform/store/memory_store.h"

namespace {

using namespace ashgrove;

void BM_BotRun(benchmark::State& state) {
    ContentResult loaded = LoadContent(ASHGROVE_SOURCE_CONTENT);
    if (!loaded.ok()) {
        state.SkipWithError("the shipped content does not load");
        return;
    }
    const Content content = std::move(loaded.content());
    MemoryStore store;
    BotConfig config;
    config.seed = 1;
    BotRunner bot(config, content, store, {});
    std::string error;
    if (!bot.Begin(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    long long frames = 0, floors = 0;
    for (auto _ : state) {
        std::optional<RunResult> run = bot.PlayRun(error);
        if (!run) {
            state.SkipWithError(error.c_str());
            break;
        }
        frames += run->frames;
        floors += run->floor;
    }
    const double runs = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_run"] = static_cast<double>(frames) / runs;
    state.counters["floors_per_run"] = static_cast<double>(floors) / runs;
}
BENCHMARK(BM_BotRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

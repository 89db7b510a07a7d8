// Rolling one floor with the game's own floor set-up (AreaManager::PlayDungeon) on the headless
// backend with the shipped content: the time from "next floor" to a playable grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/cli.h"
#include "app/floors_command.h"
#include "core/content.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "platform/random.h"

namespace ashgrove {
namespace {

const Content& ShippedContent() {
    static const Content content = [] {
        ContentResult r = LoadContent(DefaultContentDir());
        if (!r.ok()) {
            std::fprintf(stderr, "content: %s\n", r.error().Message().c_str());
            std::abort();
        }
        return std::move(r.content());
    }();
    return content;
}

void BM_PlayDungeon(benchmark::State& state) {
    FloorRoller roller(ShippedContent(), 1);
    roller.adsReady = true;
    Random::SeedAll(1);
    const int dungeon = static_cast<int>(state.range(0));
    int floor = 0;
    for (auto _ : state) {
        roller.Roll(dungeon, floor % Globals::floorsInDungeon() + 1, false);
        benchmark::DoNotOptimize(roller.manager().monstersInDungeon);
        ++floor;
    }
}
// Dungeon 1 uses the area's pictures, dungeon 3 a tile set with its extra monsters.
BENCHMARK(BM_PlayDungeon)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ashgrove

BENCHMARK_MAIN();

// One tile uncovered with its reveal, in a whole game on the shipped content: the tap through
// the input (hit test included), the reveal of its contents and its neighbours, and the half
// second of frames its timed steps take (with the headless time jump, as the bot plays). A new
// game is built, outside the timing, whenever the floor has no covered tile left to tap.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "app/game_session.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "core/content.h"
#include "dungeon/area_manager.h"
#include "platform/store/memory_store.h"

namespace {

using namespace ashgrove;

struct Floor {
    MemoryStore store;
    FixedClock clock{*DateTime::FromCivil({2024, 6, 5, 12, 0, 0}), 0};
    std::unique_ptr<Game> game;

    // Loading screen, title, main menu, dungeon 1: false when the game did not get there.
    bool Enter(const Content& content, std::uint64_t seed) {
        game.reset();
        GameSetup setup;
        setup.content = &content;
        setup.store = &store;
        setup.clock = &clock;
        setup.seed = seed;
        game = std::make_unique<Game>(setup);
        game->headless().jumpTime = true;
        const auto parsed =
            ParseScript("wait 6\ntap GameScene/TitleScreen/Button\nwait 1.5\nstart 1\nwait 3\n");
        std::ostringstream sink;
        for (const ScriptCommand& c : std::get<std::vector<ScriptCommand>>(parsed)) {
            if (!ExecuteScriptCommand(*game, clock, c, sink, sink)) return false;
        }
        return AreaManager::instance != nullptr;
    }

    // A covered tile that takes taps now, or null.
    static Location* Covered() {
        AreaManager& area = *AreaManager::instance;
        for (int r = 0; r < area.totalRows; ++r) {
            for (int c = 0; c < area.tileColumns; ++c) {
                Location* t = area.Tile(r, c);
                if (t && t->state == Location::State::enabled && t->AnswersTaps()) return t;
            }
        }
        return nullptr;
    }
};

void BM_UncoverTile(benchmark::State& state) {
    ContentResult loaded = LoadContent(ASHGROVE_SOURCE_CONTENT);
    if (!loaded.ok()) {
        state.SkipWithError("the shipped content does not load");
        return;
    }
    const Content content = std::move(loaded.content());
    Floor floor;
    std::uint64_t seed = 1;
    if (!floor.Enter(content, seed)) {
        state.SkipWithError("the first floor was not reached");
        return;
    }
    long long uncovered = 0;
    for (auto _ : state) {
        Location* tile = Floor::Covered();
        if (!tile) {
            state.PauseTiming();
            const bool entered = floor.Enter(content, ++seed);
            tile = entered ? Floor::Covered() : nullptr;
            state.ResumeTiming();
            if (!tile) {
                state.SkipWithError("a new floor has no covered tile to tap");
                break;
            }
        }
        Node* node = tile->rt.get();
        if (!node || floor.game->engine().input.TapNode(*node).result != TapResult::ok) {
            state.SkipWithError("the covered tile did not take the tap");
            break;
        }
        floor.game->headless().Advance(0.5);
        uncovered += tile->state == Location::State::shown ? 1 : 0;
    }
    state.counters["uncovered"] = benchmark::Counter(static_cast<double>(uncovered),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UncoverTile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of one engine frame with many behaviours and step chains, and of a tap on a deep tree.
#include <benchmark/benchmark.h>

#include "platform/behaviour.h"
#include "platform/engine.h"

namespace ashgrove {
namespace {

void BM_FrameWithBehavioursAndChains(benchmark::State& state) {
    Engine engine;
    // The benchmark argument sets how many behaviours exist: 100 or 1000, each on its own node
    // directly under the root.
    auto count = static_cast<int>(state.range(0));
    float sink = 0.0f;
    for (int i = 0; i < count; ++i) {
        Node& n = engine.Root().AddChild("N" + std::to_string(i));
        // Each hook adds to a sum outside the engine, and that sum is handed to DoNotOptimize
        // after the loop so the updates keep a visible result.
        n.AddBehaviour<UpdateHook>(engine, [&sink](float dt) { sink += dt; });
    }
    for (auto _ : state) {
        // Queued inside the timed loop, so building the chains is measured too: 10 per frame for
        // 100 behaviours, 100 for 1000.
        for (int i = 0; i < count / 10; ++i) engine.scheduler.Steps().NextFrame().Then([] {});
        engine.Frame(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FrameWithBehavioursAndChains)->Arg(100)->Arg(1000);

void BM_TapOnAGridOfButtons(benchmark::State& state) {
    Engine engine;
    Node& grid = engine.Root().AddChild("Grid");
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 25; ++col) {
            Node& tile = grid.AddChild("T");
            // Columns 0 to 24 give x from -250 to 230, rows 0 to 29 give y from -300 to 280.
            tile.localPosition = {col * 20.0f - 250.0f, row * 20.0f - 300.0f, 0.0f};
            tile.size = {18.0f, 18.0f};
            tile.AddButton();
            tile.AddChild("Icon").AddImage();
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.input.Tap({0.0f, 0.0f}));
}
BENCHMARK(BM_TapOnAGridOfButtons);

}  // namespace
}  // namespace ashgrove

BENCHMARK_MAIN();

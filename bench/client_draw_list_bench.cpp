// The client's per-frame cost before any drawing: flattening a busy floor-sized scene into
// its draw list, hashing it, comparing it with the frame on screen and planning the layer. The
// whole frame, drawing included, is measured by `ashgrove play --benchmark-frames N` in a window.
#include <benchmark/benchmark.h>

#include "platform/node.h"
#include "platform/sdl/draw_list.h"

namespace ashgrove {
namespace {

// A 6 x 5 grid of tiles, each with a picture, a monster, a number and an effect, under a HUD.
void BuildFloor(Node& root) {
    Node& grid = root.AddChild("Grid");
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 5; ++col) {
            Node& tile = grid.AddChild("Tile" + std::to_string(row * 5 + col));
            tile.localPosition = {-200.0f + col * 100.0f, -250.0f + row * 100.0f, 0};
            tile.size = {96, 96};
            tile.AddImage().sprite = "ashgrove_woods_spring_tile_1";
            Node& monster = tile.AddChild("Monster");
            monster.size = {80, 80};
            monster.AddImage().sprite = "goblin";
            Node& hp = tile.AddChild("HP");
            hp.size = {80, 20};
            hp.AddText().text = "<color=#F44>12</color>";
            tile.AddChild("Hit").AddParticles().Play();
        }
    }
    Node& hud = root.AddChild("HUD");
    for (int i = 0; i < 20; ++i) {
        Node& label = hud.AddChild("Label" + std::to_string(i));
        label.size = {200, 30};
        label.AddText().text = "Floor 3 <color=#FF8>1234</color> gold";
    }
}

void BM_DrawListOfABusyFloor(benchmark::State& state) {
    Node root("Root");
    BuildFloor(root);
    std::uint64_t sink = 0;
    for (auto _ : state) {
        const std::vector<DrawItem> items = BuildDrawList(root);
        sink ^= HashDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_DrawListOfABusyFloor);

// What the window does with each frame's list since it draws only what changed: summarize it,
// compare it with the frame on screen, and plan the layer of still items.
void BM_FrameComparisonAndLayerPlan(benchmark::State& state) {
    Node root("Root");
    BuildFloor(root);
    Node& mover = *root.Find("HUD/Label0");
    std::vector<DrawnItem> drawn = SummarizeDrawList(BuildDrawList(root));
    StaticLayerPlan plan;
    std::size_t sink = 0;
    for (auto _ : state) {
        mover.localPosition.x += 0.5f;
        std::vector<DrawnItem> now = SummarizeDrawList(BuildDrawList(root));
        sink += static_cast<std::size_t>(CompareDrawLists(drawn, now, 2.0f));
        sink += plan.Next(now).layered;
        drawn = std::move(now);
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FrameComparisonAndLayerPlan);

}  // namespace
}  // namespace ashgrove

BENCHMARK_MAIN();

// Rendering every clip of the game at start: the whole sound bank, then its parts.
#include <benchmark/benchmark.h>

#include "ui/sound/sound_bank.h"
#include "ui/sound/synth.h"

namespace ashgrove {
namespace {

void BM_RenderSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank = RenderSoundBank();
        benchmark::DoNotOptimize(bank.effects.data());
    }
}
BENCHMARK(BM_RenderSoundBank)->Unit(benchmark::kMillisecond);

void BM_RenderOneSecondSweep(benchmark::State& state) {
    Tone tone;
    tone.hold = 1.0f;
    tone.startHz = 200.0f;
    tone.endHz = 800.0f;
    const Synth synth;
    for (auto _ : state) {
        AudioClip clip = synth.Render("sweep", std::span<const Tone>(&tone, 1));
        benchmark::DoNotOptimize(clip.samples.data());
    }
}
BENCHMARK(BM_RenderOneSecondSweep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ashgrove

BENCHMARK_MAIN();

// Start-up cost of the sound bank: every clip synthesised from scratch (all effects and both
// music loops). The game builds the bank once at boot, so this is paid before the first frame.
#include <benchmark/benchmark.h>

#include "content/sound/SoundBank.h"

static void BM_SoundBankBuild(benchmark::State& state) {
  std::size_t samples = 0;
  for (auto _ : state) {
    content::SoundBank bank;
    samples = 0;
    for (const eng::AudioClip* clip : bank.All()) samples += clip->pcm.size();
    benchmark::DoNotOptimize(bank.music_GamePlay.pcm.data());
  }
  state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMillisecond);

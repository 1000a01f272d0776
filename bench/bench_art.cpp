// Start-up cost of the generated art: drawing everything, and the cache path that later start-ups take.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/art/ArtLibrary.h"

namespace {

// Times drawing the whole art set from scratch, and separately reading that set back from a cache
// file in the temp directory.
void BM_DrawAllArt(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<content::SpriteArt> art = content::DrawAllArt();
    // Reset each pass, so the counter gives one set's size: 3145728 bytes shows as 3.
    bytes = 0;
    for (const content::SpriteArt& a : art) bytes += a.image.rgba.size();
    benchmark::DoNotOptimize(art.data());
  }
  state.counters["pictures_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_DrawAllArt)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadArtCache(benchmark::State& state) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "sb_bench_art_cache.bin";
  // Written once before the timed loop, so drawing and writing stay out of the result.
  if (!content::WriteArtCache(file, content::DrawAllArt())) {
    state.SkipWithError("cannot write the cache file");
    return;
  }
  for (auto _ : state) {
    std::vector<content::SpriteArt> art;
    std::string why;
    if (!content::ReadArtCache(file, art, why)) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(art.data());
  }
  std::error_code ec;
  // Passing ec makes a failed delete go unreported instead of throwing.
  std::filesystem::remove(file, ec);
}
BENCHMARK(BM_ReadArtCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

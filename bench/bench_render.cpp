// Rendering cost of the busiest board, offscreen with SDL's software renderer (the slowest
// backend, and the one headless screenshots use): ~30 snakes x 11 segments x 3 sprites, the belt,
// ~150 interface quads and 40 outlined labels (one of them changing every frame, like the frame
// counter), at the default window size and at the reference canvas size.
// Args: output width, output height, sprite textures (1 = one atlas; 10 = one texture per colour).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace {

using namespace eng;

Image Disc(int n, uint32_t rgb) {
  Image img;
  img.width = img.height = n;
  img.rgba.assign(static_cast<size_t>(n) * n * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
      float a = std::clamp(n / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint8_t* p = img.Pixel(x, y);
      p[0] = (rgb >> 16) & 255, p[1] = (rgb >> 8) & 255, p[2] = rgb & 255,
      p[3] = static_cast<uint8_t>(a * 255);
    }
  return img;
}

struct Scene {
  std::unique_ptr<Renderer> renderer;
  std::vector<TextureId> sprites;
  TextureId panel, belt;
  OrthoCamera camera;
  CanvasScaler canvas;
  DrawList list;
};

void Fill(Scene& s, int frame) {
  DrawList& l = s.list;
  l.Clear();
  // Snakes: body, outline and food per segment; orders as the game gives them (-2i, 1 - 2i).
  int quads = 0;
  for (int snake = 0; snake < 30; ++snake) {
    float cx = -4 + (snake % 6) * 1.6f, cy = -5 + (snake / 6) * 2.2f;
    for (int seg = 0; seg < 11; ++seg) {
      float x = cx + 0.35f * std::cos(seg * 0.6f + snake), y = cy + seg * 0.18f;
      TextureId t = s.sprites[static_cast<size_t>(snake + seg) % s.sprites.size()];
      l.world.AddRect(t, {0, 0, 1, 1}, {x - 0.3f, y - 0.3f, 0.6f, 0.6f}, Color{0, 0, 0, 0.6f}, -2 * seg - 1);
      l.world.AddRect(t, {0, 0, 1, 1}, {x - 0.26f, y - 0.26f, 0.52f, 0.52f}, Color{}, -2 * seg);
      l.world.AddRect(t, {0, 0, 1, 1}, {x - 0.1f, y - 0.1f, 0.2f, 0.2f}, Color{}, 1 - 2 * seg);
      quads += 3;
    }
  }
  l.world.AddTiled(s.belt, {Vec2{-4.5f, -7}, {4.5f, -7}, {4.5f, -8}, {-4.5f, -8}}, 9, 1, frame * 0.01f, 0, {},
                   -40);
  // Interface: panels and icons, then labels.
  for (int i = 0; i < 150; ++i) {
    float x = 40 + (i % 10) * 100.0f, y = 60 + (i / 10) * 120.0f;
    l.screen.AddRect(s.panel, {}, {x, y, 90, 90}, Color{1, 1, 1, 0.9f}, i % 4);
  }
  for (int i = 0; i < 40; ++i) {
    std::string text =
        i == 0 ? std::to_string(16.0 + (frame % 10) * 0.1) + " ms" : "Level " + std::to_string(i);
    l.screen.AddText(text, {40 + (i % 4) * 250.0f, 100 + (i / 4) * 170.0f, 240, 60},
                     TextStyle{44, Color{}, TextAlign::MiddleCenter, 3}, 10);
  }
}

void BM_RenderBusiestBoard(benchmark::State& state) {
  Scene s;
  std::string error;
  s.renderer =
      Renderer::CreateOffscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), &error);
  if (!s.renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  const uint32_t colours[] = {0xe04040, 0xf0d040, 0x40c040, 0x4080f0, 0x9050d0,
                              0x909090, 0xf080c0, 0xf09030, 0x303030, 0x60d0f0};
  for (int64_t i = 0; i < state.range(2); ++i)
    s.sprites.push_back(s.renderer->Upload(Disc(64, colours[i % 10])));
  s.panel = s.renderer->Upload(Disc(96, 0xf8e6c0));
  s.belt = s.renderer->Upload(Disc(32, 0x8090a0));
  s.camera.orthographicSize = 8;
  int frame = 0;
  Fill(s, frame);
  s.renderer->Render(s.list, s.camera, s.canvas);  // warm the text cache
  for (auto _ : state) {
    Fill(s, ++frame);
    s.renderer->Render(s.list, s.camera, s.canvas);
  }
  const RenderStats& st = s.renderer->Stats();
  state.counters["quads"] = st.quadsDrawn;
  state.counters["drawCalls"] = st.drawCalls;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderBusiestBoard)
    ->Args({540, 960, 1})
    ->Args({540, 960, 10})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 10})
    ->Unit(benchmark::kMillisecond);

// Building the draw list and sorting it, without the backend: the null renderer.
void BM_DrawListAndSortOnly(benchmark::State& state) {
  Scene s;
  s.renderer = Renderer::CreateNull(540, 960);
  for (int i = 0; i < 10; ++i) s.sprites.push_back(s.renderer->Upload(Disc(8, 0xffffff)));
  s.panel = s.sprites[0];
  s.belt = s.sprites[1];
  int frame = 0;
  for (auto _ : state) {
    Fill(s, ++frame);
    s.renderer->Render(s.list, s.camera, s.canvas);
  }
}
BENCHMARK(BM_DrawListAndSortOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

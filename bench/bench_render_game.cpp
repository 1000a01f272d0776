// Drawing one frame of the busiest shipped level in the middle of a game, the way the game draws
// it: the solution bot plays the level through app::Runtime until a third of its snakes have left
// and three are parked and eating (the belt full of foods, segments with icons, effects, the HUD),
// then RenderSystem::Draw runs on an offscreen target with SDL's software renderer, the slowest
// backend and the one a phone without a GPU driver or a headless screenshot falls back to.
// The budget is a 60 Hz frame: 16.7 ms for everything, drawing included.
// Args: output width, output height.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/Runtime.h"
#include "content/LevelFile.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SnakeManager.h"

namespace {

struct Busiest {
  int level = 1;
  int snakes = 0;
};

Busiest FindBusiestLevel(const std::filesystem::path& dataDir) {
  Busiest best;
  int count = content::CountLevelFiles(dataDir);
  for (int i = 1; i <= count; ++i) {
    std::string error;
    auto level = content::LoadLevelFile(content::LevelPath(dataDir, i), 10, &error);
    if (level && static_cast<int>(level->snakes.size()) > best.snakes) {
      best.level = i;
      best.snakes = static_cast<int>(level->snakes.size());
    }
  }
  return best;
}

// One game per output size: a renderer keeps the textures it was given, so each size gets its
// own run (and its own pictures).
struct MidGame {
  app::Runtime runtime;
  std::unique_ptr<eng::Renderer> target;
  eng::RenderSystem* render = nullptr;
  Busiest level;
  int gone = 0, parked = 0;
  std::string error;

  MidGame(int width, int height) {
    level = FindBusiestLevel(SNAKEBELT_DATA_DIR);
    app::Options o;
    o.headless = true;
    o.memoryStore = true;
    o.analytics = false;
    o.seed = 1;
    o.level = level.level;
    o.bot = "solution";
    o.screenshot = "/dev/null";  // asks for the pictures
    o.width = width;
    o.height = height;
    if (!runtime.Init(o, &error)) return;
    auto count = [&] {
      gone = parked = 0;
      for (game::SnakeManager* s : runtime.Engine().All<game::SnakeManager>()) {
        gone += s->onDone();
        parked += s->doneMovePark() && !s->onDone();
      }
      return gone * 3 >= level.snakes && parked >= 3;
    };
    runtime.StepUntil(count, 60 * 240);
    count();
    target = eng::Renderer::CreateOffscreen(width, height, &error);
    render = runtime.Engine().FindModule<eng::RenderSystem>();
    if (!target || !render) return;
    render->SetRenderer(target.get());
    render->Draw();  // uploads the pictures once, as the game's first frame does
  }
};

MidGame& GameAt(int width, int height) {
  static std::map<std::pair<int, int>, std::unique_ptr<MidGame>> games;
  auto& g = games[{width, height}];
  if (!g) g = std::make_unique<MidGame>(width, height);
  return *g;
}

void BM_RenderBusiestLevelMidGame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  MidGame& g = GameAt(w, h);
  if (!g.render || !g.target) {
    state.SkipWithError(("cannot set the game up: " + g.error).c_str());
    return;
  }
  eng::Camera::SetScreenSize(g.runtime.Engine(), w, h);
  for (auto _ : state) {
    g.render->Draw();
    benchmark::ClobberMemory();
  }
  const eng::RenderStats& stats = g.target->Stats();
  state.counters["quads"] = stats.quadsDrawn;
  state.counters["culled"] = stats.quadsCulled;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["texts"] = stats.textsDrawn;
  state.counters["hidden"] = g.render->HiddenDuplicates();
  state.counters["sized"] = g.render->SizedCopiesDrawn();
  state.counters["budget_ms"] = 16.7;
  state.SetLabel("level " + std::to_string(g.level.level) + ", " + std::to_string(g.level.snakes) +
                 " snakes, " + std::to_string(g.gone) + " gone, " + std::to_string(g.parked) + " parked, " +
                 std::string(g.target->BackendName()));
}

BENCHMARK(BM_RenderBusiestLevelMidGame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

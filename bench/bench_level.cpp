// The game on its busiest shipped level (the most snakes, then the most foods), headless, played by
// the solution bot.
//
// BM_LevelFrame: one simulated frame (1/60 s) in mid-play: the bot has freed snakes until half the
// foods are eaten, so snakes slide out and travel to slots, parked snakes swallow, the belt keeps
// starting and stopping. When the window runs low (a quarter of the foods left, or the level over)
// the run is rebuilt and replayed to mid-play outside the timing. Counters: the share of timed
// frames with a snake moving and with the belt moving (so the window is the busy one), and
// simulated seconds per wall second.
//
// BM_LevelBotRun: a whole run, from the boot scene and the loading screen to the win.
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Harness.h"
#include "content/BootConfig.h"
#include "content/LevelFile.h"
#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Busiest {
  int level = 1;
  int snakes = 0;
  int foods = 0;
};

Busiest FindBusiest() {
  const std::filesystem::path data = SNAKEBELT_DATA_DIR;
  Busiest best;
  const int n = content::CountLevelFiles(data);
  for (int i = 1; i <= n; ++i) {
    std::string error;
    auto level = content::LoadLevelFile(content::LevelPath(data, i), 10, &error);
    if (!level) continue;
    int foods = 0;
    for (const auto& s : level->snakes) foods += s.size;
    int snakes = static_cast<int>(level->snakes.size());
    if (snakes > best.snakes || (snakes == best.snakes && foods > best.foods)) best = {i, snakes, foods};
  }
  return best;
}

const Busiest& Level() {
  static const Busiest b = FindBusiest();
  return b;
}

std::unique_ptr<app::Harness> StartRun(int level) {
  app::HarnessOptions o;
  o.level = level;
  o.bot = true;
  o.stored = {{"done_Tut", 1}};
  auto h = std::make_unique<app::Harness>(o);
  if (h->Ok()) h->Engine().GetLog().SetEcho(false);
  return h;
}

size_t FoodsLeft(eng::Engine& e) {
  auto* lm = game::LevelManager::Of(e);
  return lm ? lm->listFood.size() : 0;
}

size_t FoodsPlanned(eng::Engine& e) {
  auto* lm = game::LevelManager::Of(e);
  return lm && lm->refresData ? lm->refresData->Lst_FoodManager_GamePlay.size() : 0;
}

bool Over(app::Harness& h) {
  return h.Run().CurrentOutcome() != app::Outcome::Running;
}

// A run stepped to mid-play: half the planned foods eaten.
std::unique_ptr<app::Harness> MidPlay(int level, std::string* error) {
  auto h = StartRun(level);
  if (!h->Ok()) {
    *error = h->Error();
    return nullptr;
  }
  bool reached = h->StepUntil(
      [&] {
        return FoodsPlanned(h->Engine()) > 0 && FoodsLeft(h->Engine()) * 2 <= FoodsPlanned(h->Engine());
      },
      60 * 600);
  if (!reached || Over(*h)) {
    *error = "the bot never reached mid-play on level " + std::to_string(level);
    return nullptr;
  }
  return h;
}

void BM_LevelFrame(benchmark::State& state) {
  const Busiest& b = Level();
  std::string error;
  auto h = MidPlay(b.level, &error);
  if (!h) {
    state.SkipWithError(error.c_str());
    return;
  }
  int64_t moving = 0, belt = 0, frames = 0;
  for (auto _ : state) {
    h->Step();
    ++frames;
    for (game::SnakeManager* s : h->Engine().All<game::SnakeManager>())
      if (s->onMove) {
        ++moving;
        break;
      }
    if (game::LevelManager::Of(h->Engine()) && game::LevelManager::Of(h->Engine())->onMoveBangChuyen_Food)
      ++belt;
    if (FoodsLeft(h->Engine()) * 4 <= FoodsPlanned(h->Engine()) || Over(*h)) {
      state.PauseTiming();
      h.reset();  // one game at a time: its singletons are process-wide
      h = MidPlay(b.level, &error);
      state.ResumeTiming();
      if (!h) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
  }
  state.SetLabel("level " + std::to_string(b.level) + ", " + std::to_string(b.snakes) + " snakes, " +
                 std::to_string(b.foods) + " foods");
  state.counters["snakeMoving"] = static_cast<double>(moving) / static_cast<double>(frames);
  state.counters["beltMoving"] = static_cast<double>(belt) / static_cast<double>(frames);
  state.counters["simPerWall"] =
      benchmark::Counter(static_cast<double>(frames) * kFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LevelBotRun(benchmark::State& state) {
  const Busiest& b = Level();
  double simSeconds = 0, wallSeconds = 0;
  int64_t frames = 0, runs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto h = StartRun(b.level);
    if (!h->Ok()) {
      state.SkipWithError(h->Error().c_str());
      return;
    }
    h->StepUntil([&] { return Over(*h); }, 60 * 600);
    if (h->Run().CurrentOutcome() != app::Outcome::Won) {
      state.SkipWithError("the bot did not win the busiest level");
      return;
    }
    simSeconds += h->Time();
    frames += static_cast<int64_t>(h->Run().Frames());
    h.reset();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  state.SetLabel("level " + std::to_string(b.level) + ", " + std::to_string(b.snakes) + " snakes, " +
                 std::to_string(b.foods) + " foods");
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(runs);
  state.counters["simSeconds"] = simSeconds / static_cast<double>(runs);
  state.counters["simPerWall"] = simSeconds / wallSeconds;
}
BENCHMARK(BM_LevelBotRun)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

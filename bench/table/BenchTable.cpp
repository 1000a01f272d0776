// The speed table: every figure the game is held to, measured in one run, each against its goal.
// Run it through bench/run (which builds it and the game, and gives it a display for the window
// figures). Figures are medians unless a row says otherwise.
//
//   bench_table [--game PATH] [--runs N]
//
// Rows:
//   headless bot runs: simulated seconds per wall second of whole runs (boot scene, loading screen,
//     play to the win) on every shipped level: the slowest level and the median over levels (a
//     level's figure is the median of its runs, taken in passes over all the levels);
//   one mid-play frame of the busiest level: p50 and p99 over consecutive frames (the bot taps);
//     the same with 2x and 4x the level's components added as idle ones (cost must not follow them);
//   bigger boards: the bot run and the mid-play frame on generated levels of 60 and 120 snakes (when
//     the level generator can lay them out; the row says so when it cannot), and the standing frame
//     and the teardown of the busiest level with its snakes stacked 2x and 4x (60 and 120 snakes, the
//     teardown against a frame's time, per component, and how it grows with the snakes: the sizes
//     run in turn, and each teardown starts after other memory went through the cache, as after a
//     drawn frame in the game);
//   software render of that level mid-game at 540x960 and 1080x1920: frames of play, each drawn
//     (thread CPU time, which the machine's load does not inflate; wall time beside it);
//   a window up and its first frame drawn, with a new save folder and with one used before;
//   peak memory of a windowed run of the busiest level played to the end by the bot;
//   a stored-setting change: time on the game's thread (p99, max) and until it is durable (p99).
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "content/LevelFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreWriter.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"

extern char** environ;

// --- The heap blocks a teardown gives back -------------------------------------------------------

// While a teardown is timed, every block it hands back to the heap through delete is noted (its
// size, in the order given back), so that the plain teardown it is held to (PlainTeardown) can take
// down exactly as many blocks of exactly those sizes. Noting costs a flag test per new and delete
// otherwise; the notes are kept in memory taken once, so noting allocates nothing.
namespace {
namespace heapnotes {
std::atomic<bool> on{false};
constexpr size_t kMost = size_t{1} << 21;
uint32_t* sizes = nullptr;
std::atomic<size_t> count{0};

void Note(size_t size) {
  const size_t at = count.fetch_add(1, std::memory_order_relaxed);
  if (at < kMost) sizes[at] = static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX));
}
void Start() {
  if (!sizes) sizes = static_cast<uint32_t*>(std::malloc(kMost * sizeof(uint32_t)));
  count = 0;
  on = sizes != nullptr;
}
std::vector<uint32_t> Stop() {
  on = false;
  const size_t n = std::min(count.load(), kMost);
  return sizes ? std::vector<uint32_t>(sizes, sizes + n) : std::vector<uint32_t>();
}
}  // namespace heapnotes
}  // namespace

void* operator new(size_t size) {
  for (;;) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
void operator delete(void* p) noexcept {
  if (p && heapnotes::on.load(std::memory_order_relaxed)) heapnotes::Note(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t size) noexcept {
  if (p && heapnotes::on.load(std::memory_order_relaxed)) heapnotes::Note(size);
  std::free(p);
}
// The same for types aligned beyond the heap's own alignment, should a teardown free any.
void* operator new(size_t size, std::align_val_t alignment) {
  const size_t align = std::max(static_cast<size_t>(alignment), sizeof(void*));
  for (;;) {
    void* p = nullptr;
    if (posix_memalign(&p, align, size ? size : 1) == 0) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
void operator delete(void* p, std::align_val_t) noexcept {
  if (p && heapnotes::on.load(std::memory_order_relaxed)) heapnotes::Note(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t size, std::align_val_t) noexcept {
  if (p && heapnotes::on.load(std::memory_order_relaxed)) heapnotes::Note(size);
  std::free(p);
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

double Median(std::vector<double> v) {
  return Quantile(std::move(v), 0.5);
}

// --- Printing ------------------------------------------------------------------------------------

struct Row {
  std::string what, now, goal;
  double ratio;  // now against goal: above 1 is better than the goal for "at least" goals
  bool atLeast;  // goal is a floor (speed) rather than a ceiling (time, memory)
};
std::vector<Row> rows;

std::string Fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// `now` against a ceiling `goal` (smaller is better), or a floor.
void AddRow(std::string what, double now, double goal, const char* unitFormat, bool atLeast) {
  rows.push_back({std::move(what), Fmt(unitFormat, now), (atLeast ? ">= " : "<= ") + Fmt(unitFormat, goal),
                  atLeast ? now / goal : goal / now, atLeast});
  std::fprintf(stderr, "  %s: %s\n", rows.back().what.c_str(), rows.back().now.c_str());
}

void AddNote(std::string what, std::string why) {
  rows.push_back({std::move(what), std::move(why), "", 0, false});
}

void PrintTable() {
  size_t w0 = 4, w1 = 3, w2 = 4;
  for (const Row& r : rows) {
    w0 = std::max(w0, r.what.size());
    w1 = std::max(w1, r.now.size());
    w2 = std::max(w2, r.goal.size());
  }
  std::printf("\n%-*s | %-*s | %-*s | goal met by\n", static_cast<int>(w0), "what", static_cast<int>(w1),
              "now", static_cast<int>(w2), "goal");
  std::printf("%s\n", std::string(w0 + w1 + w2 + 20, '-').c_str());
  for (const Row& r : rows) {
    std::string verdict = r.goal.empty() ? "" : Fmt("%.2fx", r.ratio) + (r.ratio >= 1 ? "  ok" : "  MISSED");
    std::printf("%-*s | %-*s | %-*s | %s\n", static_cast<int>(w0), r.what.c_str(), static_cast<int>(w1),
                r.now.c_str(), static_cast<int>(w2), r.goal.c_str(), verdict.c_str());
  }
  std::printf("(goal met by: how many times over the goal is met; below 1.00x it is missed)\n");
}

// --- The game in process -------------------------------------------------------------------------

int BusiestLevel(int* snakes) {
  const fs::path data = SNAKEBELT_DATA_DIR;
  int best = 1, most = 0;
  for (int i = 1; i <= content::CountLevelFiles(data); ++i) {
    std::string error;
    auto level = content::LoadLevelFile(content::LevelPath(data, i), 10, &error);
    if (level && static_cast<int>(level->snakes.size()) > most)
      best = i, most = static_cast<int>(level->snakes.size());
  }
  *snakes = most;
  return best;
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

bool Over(app::Harness& h) {
  return h.Run().CurrentOutcome() != app::Outcome::Running;
}

// Simulated seconds per wall second of one whole run, or 0 when the bot did not win.
double BotRun(int level) {
  auto start = Clock::now();
  auto h = StartRun(level);
  if (!h->Ok()) return 0;
  h->StepUntil([&] { return Over(*h); }, 60 * 900);
  const bool won = h->Run().CurrentOutcome() == app::Outcome::Won;
  const double sim = h->Time();
  h.reset();
  return won ? sim / Seconds(start, Clock::now()) : 0;
}

size_t FoodsLeft(eng::Engine& e) {
  auto* lm = game::LevelManager::Of(e);
  return lm ? lm->listFood.size() : 0;
}
size_t FoodsPlanned(eng::Engine& e) {
  auto* lm = game::LevelManager::Of(e);
  return lm && lm->refresData ? lm->refresData->Lst_FoodManager_GamePlay.size() : 0;
}

struct Idle : eng::Component {};

// Per-frame wall times in mid-play (half the foods eaten until a quarter is left), `frames` of them.
std::vector<double> MidPlayFrames(int level, int frames, int idleComponents) {
  std::vector<double> out;
  while (static_cast<int>(out.size()) < frames) {
    auto h = StartRun(level);
    if (!h->Ok()) return out;
    h->StepUntil(
        [&] {
          return FoodsPlanned(h->Engine()) > 0 && FoodsLeft(h->Engine()) * 2 <= FoodsPlanned(h->Engine());
        },
        60 * 600);
    for (int i = 0; i < idleComponents; i += 4) {
      eng::GameObject* o = h->Engine().CreateObject("idle");
      for (int k = 0; k < 4; ++k) o->AddComponent<Idle>();
    }
    while (static_cast<int>(out.size()) < frames && FoodsLeft(h->Engine()) * 4 > FoodsPlanned(h->Engine()) &&
           !Over(*h)) {
      auto a = Clock::now();
      h->Step();
      out.push_back(Seconds(a, Clock::now()));
    }
  }
  return out;
}

// Software-render draw times (thread CPU, wall) of the level mid-game at w x h, in seconds.
std::pair<double, double> RenderMidGame(int level, int snakes, int w, int h, int draws) {
  app::Runtime runtime;
  app::Options o;
  o.headless = true;
  o.memoryStore = true;
  o.analytics = false;
  o.seed = 1;
  o.level = level;
  o.bot = "solution";
  o.screenshot = "/dev/null";
  o.width = w;
  o.height = h;
  std::string error;
  if (!runtime.Init(o, &error)) return {0, 0};
  runtime.Engine().GetLog().SetEcho(false);
  runtime.StepUntil(
      [&] {
        int gone = 0, parked = 0;
        for (game::SnakeManager* s : runtime.Engine().All<game::SnakeManager>()) {
          gone += s->onDone();
          parked += s->doneMovePark() && !s->onDone();
        }
        return gone * 3 >= snakes && parked >= 3;
      },
      60 * 240);
  auto target = eng::Renderer::CreateOffscreen(w, h, &error);
  auto* render = runtime.Engine().FindModule<eng::RenderSystem>();
  if (!target || !render) return {0, 0};
  eng::Camera::SetScreenSize(runtime.Engine(), w, h);
  render->SetRenderer(target.get());
  for (int i = 0; i < 3; ++i) runtime.Step();  // pictures uploaded, copies made, as in play
  // Frames of play, each drawn as the window would be: the bot plays on, so whatever moves is
  // drawn anew (drawing one standing picture over and over would let the renderer's reuse of
  // unchanged pixels flatter it). A frame's game work is a few tens of microseconds of it.
  std::vector<double> cpu, wall;
  for (int i = 0; i < draws; ++i) {
    double c = ThreadCpu();
    auto a = Clock::now();
    runtime.Step();
    wall.push_back(Seconds(a, Clock::now()));
    cpu.push_back(ThreadCpu() - c);
  }
  render->SetRenderer(nullptr);
  return {Median(cpu), Median(wall)};
}

// --- Bigger boards -------------------------------------------------------------------------------

// The busiest level with its snakes `copies` times over, each copy on the same spots as the first
// (ids and solution continued). Its snakes cannot all leave: it serves standing frames and teardown.
fs::path StackedLevel(int level, int copies, const fs::path& dir) {
  std::ifstream in(content::LevelPath(SNAKEBELT_DATA_DIR, level));
  nlohmann::json j = nlohmann::json::parse(in);
  const nlohmann::json snakes = j["snakes"], solution = j["solution"];
  int top = 0;
  for (const auto& s : snakes) top = std::max(top, s["id"].get<int>());
  for (int k = 1; k < copies; ++k) {
    for (auto s : snakes) {
      s["id"] = s["id"].get<int>() + k * top;
      j["snakes"].push_back(s);
    }
    for (const auto& id : solution) j["solution"].push_back(id.get<int>() + k * top);
  }
  fs::path file = dir / ("stacked_" + std::to_string(copies) + ".json");
  std::ofstream(file) << j.dump();
  return file;
}

// A level of `snakes` snakes from the level tool's generator, or nothing with its reason.
std::optional<fs::path> GeneratedLevel(int snakes, const fs::path& dir, std::string* why) {
  const fs::path file = dir / ("generated_" + std::to_string(snakes) + ".json");
  const fs::path said = dir / "generate.txt";
  const std::string command = std::string("timeout 120 ") + SNAKEBELT_LEVELS_BINARY + " generate --snakes " +
                              std::to_string(snakes) + " --tries 20 --out " + file.string() + " >" +
                              said.string() + " 2>&1";
  const int status = std::system(command.c_str());
  if (status == 0 && fs::exists(file)) return file;
  std::ifstream in(said);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  *why = WIFEXITED(status) && WEXITSTATUS(status) == 124 ? "the generator found none in 120 s"
         : last.empty()                                  ? "the generator failed"
                                                         : last;
  return std::nullopt;
}

std::unique_ptr<app::Harness> StartFile(const fs::path& file, bool bot) {
  app::HarnessOptions o;
  o.levelFile = file;
  o.bot = bot;
  o.stored = {{"done_Tut", 1}};
  auto h = std::make_unique<app::Harness>(o);
  if (h->Ok()) h->Engine().GetLog().SetEcho(false);
  return h;
}

// Simulated seconds per wall second of a whole bot run on a level file, or 0 when the bot did not win.
double BotRunFile(const fs::path& file) {
  auto start = Clock::now();
  auto h = StartFile(file, true);
  if (!h->Ok()) return 0;
  h->StepUntil([&] { return Over(*h); }, 60 * 1800);
  const bool won = h->Run().CurrentOutcome() == app::Outcome::Won;
  const double sim = h->Time();
  h.reset();
  return won ? sim / Seconds(start, Clock::now()) : 0;
}

struct StandingRun {
  bool ok = false;
  std::vector<double> frames;  // seconds each, with the belt running and nobody tapped
  double teardown = 0;         // seconds of CPU to take the whole game down
  size_t components = 0;
  size_t pieces = 0;  // objects and components together
  double plain = 0;   // seconds of CPU for a plain teardown of the same blocks (PlainTeardown)
};

// Writes over more memory than a core's own cache holds (but less than the shared one), as a drawn
// frame does in the game: a 540x960 picture alone is 2 MB.
void TouchOtherMemory() {
  static std::vector<unsigned char> other(size_t{8} << 20);
  for (size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<unsigned char>(other[i] + 1);
}

// The yardstick a teardown is held to: the blocks it gave back (as many, of the same sizes), made
// afresh in that order (as a world built from nothing lays out its blocks) on a thread of its own,
// whose heap is its own too, and taken down as plainly as can be after the same sweep of other
// memory: one pass writing each block (as the hooks pass marks each object), then one freeing each
// in order. Whatever the machine's memory and the heap's own bookkeeping make of more blocks (a
// bigger world no longer fits the caches a smaller one still partly does, the shared cache is taken
// by other programs, the heap merges more freed blocks) shows in this as it does in the teardown;
// what the teardown's own code does beyond linear work does not. The game's heap is left as it was.
double PlainTeardown(const std::vector<uint32_t>& sizes) {
  double seconds = 0;
  std::thread([&] {
    std::vector<unsigned char*> made(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
      made[i] = static_cast<unsigned char*>(std::malloc(std::max<uint32_t>(sizes[i], 1)));
      made[i][0] = 1;
    }
    TouchOtherMemory();
    const double c = ThreadCpu();
    for (unsigned char* b : made) b[0] = static_cast<unsigned char>(b[0] + 1);
    for (unsigned char* b : made) std::free(b);
    seconds = ThreadCpu() - c;
  }).join();
  return seconds;
}

// One run of a level standing in play (the belt laid, nobody tapped): 300 frames, then the teardown.
// The harness draws nothing, so before the teardown other memory goes through the cache as the
// game's drawing would: otherwise a small world would be taken down from a warm cache and a big one
// from a cold one, and comparing sizes would measure the cache instead of the teardown.
StandingRun StandOnce(const fs::path& file) {
  StandingRun run;
  auto h = StartFile(file, false);
  if (!h->Ok() || !h->WaitUntilPlayable(60 * 30)) return run;
  for (int i = 0; i < 300; ++i) {
    auto a = Clock::now();
    h->Step();
    run.frames.push_back(Seconds(a, Clock::now()));
  }
  run.components = h->Engine().ComponentCount();
  run.pieces = run.components + h->Engine().Objects().LiveCount();
  TouchOtherMemory();
  heapnotes::Start();
  const double c = ThreadCpu();  // thread CPU time: the machine's load does not inflate it
  h.reset();
  run.teardown = ThreadCpu() - c;
  const std::vector<uint32_t> given = heapnotes::Stop();
  run.plain = PlainTeardown(given);
  run.ok = true;
  return run;
}

// --- The game as a process -----------------------------------------------------------------------

struct ChildRun {
  bool ok = false;
  double firstFrameSeconds = 0;  // from spawn to the first frame drawn
  double peakMiB = 0;
};

// The peak memory of a child is not its own alone: a child spawned by a big process (this one,
// after the in-process rows) starts from that process's memory until it runs the game, and the
// kernel keeps the higher of the two. So the memory rows spawn the game from a fresh, small copy
// of this program (`--peak-of FILE GAME ARGS...`), which writes the game's peak to FILE.
int PeakOf(int argc, char** argv) {
  if (argc < 4) return 2;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0) return 127;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 127;
  std::ofstream(argv[2]) << usage.ru_maxrss << "\n";
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

ChildRun RunGame(const std::string& game, std::vector<std::string> args, const fs::path& firstFrameFile,
                 const fs::path& peakFile = {}) {
  std::vector<char*> argv;
  std::string self = "/proc/self/exe", peakOf = "--peak-of", peakPath = peakFile.string();
  if (!peakFile.empty()) {
    fs::remove(peakFile);
    argv.push_back(self.data());
    argv.push_back(peakOf.data());
    argv.push_back(peakPath.data());
  }
  argv.push_back(const_cast<char*>(game.c_str()));
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  fs::remove(firstFrameFile);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  const int64_t spawned = MonotonicNs();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!peakFile.empty()) {
    std::ifstream in(peakFile);
    long kib = 0;
    run.ok = run.ok && static_cast<bool>(in >> kib);
    run.peakMiB = static_cast<double>(kib) / 1024.0;
  }
  if (!firstFrameFile.empty()) {
    std::ifstream in(firstFrameFile);
    int64_t drawn = 0;
    run.ok = run.ok && static_cast<bool>(in >> drawn);
    run.firstFrameSeconds = static_cast<double>(drawn - spawned) * 1e-9;
  }
  return run;
}

// --- The store -----------------------------------------------------------------------------------

struct StoreFigures {
  double callP99 = 0, callMax = 0, durableP99 = 0, syncP99 = 0;
};

StoreFigures MeasureStore(const fs::path& dir, int changes) {
  StoreFigures f;
  eng::Log log;
  log.SetEcho(false);
  std::vector<double> calls, sync;
  {
    eng::StoreWriter store(dir / "writer.db", log);
    for (int i = 0; i < changes; ++i) {
      auto a = Clock::now();
      store.SetInt("valueCoin", i);
      calls.push_back(Seconds(a, Clock::now()));
      std::this_thread::sleep_for(std::chrono::milliseconds(8));  // a change every other frame at most
    }
    store.Flush();
    f.durableP99 = Quantile(store.CommitLatencies(), 0.99);
  }
  auto plain = eng::SqliteStore::Open(dir / "plain.db", log);
  for (int i = 0; i < changes; ++i) {
    auto a = Clock::now();
    plain->SetInt("valueCoin", i);
    sync.push_back(Seconds(a, Clock::now()));
  }
  f.callP99 = Quantile(calls, 0.99);
  f.callMax = *std::max_element(calls.begin(), calls.end());
  f.syncP99 = Quantile(sync, 0.99);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--peak-of") return PeakOf(argc, argv);
  std::string game = SNAKEBELT_GAME_BINARY;
  int runs = 5;
  std::string only;  // run only the sections whose name contains this
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--game" && i + 1 < argc) {
      game = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: bench_table [--game PATH] [--runs N] [--only bot|big|render|window|store]\n");
      return 2;
    }
  }
  int snakes = 0;
  const int busiest = BusiestLevel(&snakes);
  const std::string lv = "level " + std::to_string(busiest);

  auto want = [&](const char* section) {
    return only.empty() || std::string(section).find(only) != std::string::npos;
  };
  if (want("bot")) {
    std::fprintf(stderr, "headless bot runs...\n");
    // The runs of a level are spread over the section, one pass over all the levels per run, so
    // that a moment of the machine's own slowness lands in one run of a level, not all of them.
    const int levels = content::CountLevelFiles(SNAKEBELT_DATA_DIR);
    std::vector<std::vector<double>> speeds(static_cast<size_t>(levels));
    for (int r = 0; r < runs; ++r)
      for (int level = 1; level <= levels; ++level)
        speeds[static_cast<size_t>(level - 1)].push_back(BotRun(level));
    std::vector<double> perLevel;
    double busiestSpeed = 0;
    for (int level = 1; level <= levels; ++level) {
      perLevel.push_back(Median(speeds[static_cast<size_t>(level - 1)]));
      std::fprintf(stderr, "  level %d: %.0fx\n", level, perLevel.back());
      if (level == busiest) busiestSpeed = perLevel.back();
    }
    AddRow("headless bot run, sim/wall, " + lv, busiestSpeed, 1000, "%.0fx", true);
    AddRow("headless bot run, sim/wall, slowest level", *std::min_element(perLevel.begin(), perLevel.end()),
           1000, "%.0fx", true);

    std::fprintf(stderr, "mid-play frames...\n");
    auto frames = MidPlayFrames(busiest, 3000, 0);
    AddRow("mid-play frame p50, " + lv, Median(frames) * 1e6, 167, "%.0f us", false);
    AddRow("mid-play frame p99, " + lv, Quantile(frames, 0.99) * 1e6, 167, "%.0f us", false);
    int components = 0;
    {
      auto h = StartRun(busiest);
      h->StepUntil([&] { return FoodsPlanned(h->Engine()) > 0; }, 600);
      components = static_cast<int>(h->Engine().ComponentCount());
    }
    for (int k : {1, 3}) {
      auto more = MidPlayFrames(busiest, 2000, components * k);
      AddRow("mid-play frame p50, +" + std::to_string(components * k) + " idle components",
             Median(more) * 1e6, 167, "%.0f us", false);
    }
  }

  if (want("big")) {
    const fs::path dir = fs::temp_directory_path() / ("snakebelt-bench-big-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::fprintf(stderr, "bigger boards...\n");
    // Both levels made first, then their runs in turn (as the shipped levels' runs are spread).
    std::vector<std::pair<int, fs::path>> generated;
    for (int n : {60, 120}) {
      std::string why;
      if (auto file = GeneratedLevel(n, dir, &why))
        generated.emplace_back(n, *file);
      else
        AddNote("headless bot run, generated " + std::to_string(n) + "-snake level", "not measured: " + why);
    }
    std::vector<std::vector<double>> speeds(generated.size());
    for (int r = 0; r < runs; ++r)
      for (size_t g = 0; g < generated.size(); ++g) speeds[g].push_back(BotRunFile(generated[g].second));
    for (size_t g = 0; g < generated.size(); ++g)
      AddRow("headless bot run, sim/wall, generated " + std::to_string(generated[g].first) + "-snake level",
             Median(speeds[g]), 1000, "%.0fx", true);
    // Rounds of one run at each size, so that the machine's changing load falls on every size
    // alike; a growth is the median over the rounds of each round's ratio to its 1x run.
    const std::vector<int> stacks = {1, 2, 4};
    std::vector<fs::path> files;
    for (int copies : stacks) files.push_back(StackedLevel(busiest, copies, dir));
    std::vector<std::vector<StandingRun>> standing(stacks.size());
    const int rounds = std::max(15, 3 * runs);
    bool standingOk = true;
    for (int r = 0; r < rounds && standingOk; ++r) {
      for (size_t i = 0; i < stacks.size() && standingOk; ++i) {
        standing[i].push_back(StandOnce(files[i]));
        standingOk = standing[i].back().ok && standing[i].back().teardown > 0;
      }
    }
    auto teardowns = [&](size_t i) {
      std::vector<double> t;
      for (const StandingRun& run : standing[i]) t.push_back(run.teardown);
      return t;
    };
    // Teardown time per component, in ns (the cost of one must not grow with the world).
    auto each = [&](size_t i) {
      return Median(teardowns(i)) * 1e9 / static_cast<double>(standing[i][0].components);
    };
    for (size_t i = 1; i < stacks.size() && standingOk; ++i) {
      const int copies = stacks[i];
      std::vector<double> frames, timed, plain, growth;
      for (size_t r = 0; r < standing[i].size(); ++r) {
        const StandingRun& big = standing[i][r];
        const StandingRun& small = standing[0][r];
        frames.insert(frames.end(), big.frames.begin(), big.frames.end());
        timed.push_back(big.teardown / small.teardown);
        plain.push_back(big.plain / small.plain);
        // How much more the world costs to take down against the plain teardown of its own blocks
        // in the same round, times how many more objects and components there are: linear work
        // reads as the growth in pieces whatever the memory and the heap do, quadratic as its square.
        growth.push_back(timed.back() / plain.back() * static_cast<double>(big.pieces) /
                         static_cast<double>(small.pieces));
      }
      const double pieces =
          static_cast<double>(standing[i][0].pieces) / static_cast<double>(standing[0][0].pieces);
      const std::string label = std::to_string(snakes * copies) + " snakes (" + lv + " stacked " +
                                std::to_string(copies) + "x, " + std::to_string(standing[i][0].components) +
                                " components)";
      AddRow("standing frame p50, " + label, Median(frames) * 1e6, 167, "%.0f us", false);
      AddRow("teardown (cpu), " + label + ": " + Fmt("%.0f", each(i)) + " ns a component, " +
                 Fmt("%.0f", each(0)) + " at " + std::to_string(snakes) + " snakes",
             Median(teardowns(i)) * 1e3, 16.7, "%.1f ms", false);
      // Linear teardown grows at most as the snakes do; a quadratic one grows with their square. The
      // time alone also grows with what the machine's memory and the heap make of a bigger world
      // (the plain teardown of the same blocks shows how much), so the growth is set against that.
      AddRow("teardown growth from " + std::to_string(snakes) + " to " + std::to_string(snakes * copies) +
                 " snakes against a plain teardown of the same heap blocks (linear: at most " +
                 std::to_string(copies) + "x; as timed " + Fmt("%.2f", Median(timed)) + "x, the plain one " +
                 Fmt("%.2f", Median(plain)) + "x, for " + Fmt("%.2f", pieces) +
                 "x the objects and components)",
             Median(growth), copies, "%.2fx", false);
    }
    if (!standingOk)
      AddNote("standing frames and teardown, stacked " + lv, "not measured: a run did not start");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  if (want("render")) {
    std::fprintf(stderr, "software render...\n");
    for (auto [w, h, goalMs] : {std::tuple{540, 960, 3.3}, std::tuple{1080, 1920, 8.3}}) {
      auto [cpu, wall] = RenderMidGame(busiest, snakes, w, h, 60);
      AddRow("software render " + std::to_string(w) + "x" + std::to_string(h) + " (cpu; wall " +
                 Fmt("%.1f", wall * 1e3) + " ms)",
             cpu * 1e3, goalMs, "%.1f ms", false);
    }
  }

  const fs::path scratch = fs::temp_directory_path() / ("snakebelt-bench-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  if (!want("window")) {
  } else if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
    AddNote("window up, first frame drawn", "no display: run through bench/run (it uses xvfb-run)");
    AddNote("peak memory, windowed run", "no display");
  } else {
    std::fprintf(stderr, "window start-up...\n");
    const fs::path stamp = scratch / "first-frame";
    const fs::path used = scratch / "used";
    RunGame(game, {"--frames", "1", "--save-dir", used.string()}, {});
    for (bool software : {false, true}) {
      std::vector<double> fresh, reused;
      for (int r = 0; r < runs; ++r) {
        const fs::path dir = scratch / ("new" + std::to_string(r) + (software ? "s" : ""));
        std::vector<std::string> a = {"--frames", "1", "--first-frame-file", stamp.string()};
        if (software) a.push_back("--software-render");
        std::vector<std::string> b = a;
        a.insert(a.end(), {"--save-dir", dir.string()});
        b.insert(b.end(), {"--save-dir", used.string()});
        if (ChildRun run = RunGame(game, a, stamp); run.ok) fresh.push_back(run.firstFrameSeconds);
        if (ChildRun run = RunGame(game, b, stamp); run.ok) reused.push_back(run.firstFrameSeconds);
      }
      const std::string how = software ? ", software renderer" : "";
      AddRow("window up, first frame drawn, new save folder" + how, Median(fresh) * 1e3, 400, "%.0f ms",
             false);
      AddRow("window up, first frame drawn, save folder reused" + how, Median(reused) * 1e3, 400, "%.0f ms",
             false);
    }
    std::fprintf(stderr, "windowed run memory...\n");
    for (bool software : {false, true}) {
      std::vector<double> peaks;
      for (int r = 0; r < std::min(runs, 3); ++r) {
        std::vector<std::string> args = {"--level",    std::to_string(busiest), "--bot",
                                         "solution",   "--until-outcome",       "--save-dir",
                                         used.string()};
        if (software) args.push_back("--software-render");
        ChildRun m = RunGame(game, args, {}, scratch / "peak.txt");
        if (m.ok) peaks.push_back(m.peakMiB);
      }
      AddRow(std::string("peak memory, windowed ") + lv + " run" + (software ? ", software renderer" : ""),
             Median(peaks), 100, "%.0f MiB", false);
    }
    // A first start draws every picture and writes the art cache while the level comes up: the
    // peak is then early, so ten seconds of play hold it.
    std::vector<double> firstStart;
    for (int r = 0; r < std::min(runs, 3); ++r) {
      const fs::path fresh = scratch / ("memory-new-" + std::to_string(r));
      ChildRun m =
          RunGame(game, {"--level", std::to_string(busiest), "--frames", "600", "--save-dir", fresh.string()},
                  {}, scratch / "peak.txt");
      if (m.ok) firstStart.push_back(m.peakMiB);
    }
    AddRow(std::string("peak memory, windowed ") + lv + ", first 600 frames, new save folder",
           Median(firstStart), 100, "%.0f MiB", false);
  }

  if (want("store")) {
    std::fprintf(stderr, "stored settings...\n");
    StoreFigures s = MeasureStore(scratch, 200);
    AddRow("stored-setting change, game thread p99", s.callP99 * 1e3, 0.1, "%.3f ms", false);
    AddRow("stored-setting change, game thread max", s.callMax * 1e3, 0.1, "%.3f ms", false);
    AddRow("stored-setting change, durable p99 (writer)", s.durableP99 * 1e3, 16.7, "%.1f ms", false);
    AddNote("stored-setting write on the game thread, before",
            Fmt("%.1f ms p99 (synchronous commit)", s.syncP99 * 1e3));
  }
  fs::remove_all(scratch);

  PrintTable();
  return 0;
}

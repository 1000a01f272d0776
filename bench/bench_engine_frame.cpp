// One engine frame (1/60 s, as headless runs use) with a level's worth of busy objects: each runs a
// looping timed sequence (half wait Seconds(0.1), half NextFrame) and a Move tween that restarts from
// its completion. Measures the core's own cost per frame: Start/Update bookkeeping, the sequence
// scheduler and the tween manager, without rendering or physics.
//
// Collisions: the collider part of this benchmark (colliders on these objects, trigger bookkeeping
// after each fixed step) is added with the physics module; keep the object setup shared with it.
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Busy : public eng::Component {
 public:
  explicit Busy(int index) : index_(index) {}
  void Start() override {
    StartSequence(index_ % 2 == 0 ? Pulse() : Tick());
    Restart();
  }
  int Work() const { return pulses_ + ticks_ + moves_; }

 private:
  eng::Sequence Pulse() {
    for (;;) {
      co_await eng::Seconds(0.1);
      ++pulses_;
    }
  }
  eng::Sequence Tick() {
    for (;;) {
      co_await eng::NextFrame();
      ++ticks_;
    }
  }
  // Back and forth along a short hop; durations differ so completions spread over the frames.
  void Restart() {
    ++moves_;
    float x = (moves_ % 2 == 0) ? 0.0f : 1.0f;
    float seconds = 0.2f + 0.05f * static_cast<float>(index_ % 7);
    GetEngine()
        .Tweens()
        .Move(gameObject(), {x, static_cast<float>(index_), 0}, seconds)
        ->SetEase(eng::Ease::Linear)
        ->OnComplete([this] { Restart(); });
  }

  int index_;
  int pulses_ = 0, ticks_ = 0, moves_ = 0;
};

void BM_EngineFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::Engine engine(1, true);
  std::vector<Busy*> busy;
  engine.BeginBatch();
  for (int i = 0; i < count; ++i) {
    std::string name = "Busy";
    name += std::to_string(i);  // (not "Busy" + ...: GCC 12 warns falsely on that at -O2)
    busy.push_back(engine.CreateObject(std::move(name))->AddComponent<Busy>(i));
  }
  engine.EndBatch();
  // Past the first frame (Starts) and into a steady state of completions and restarts.
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);

  for (auto _ : state) engine.Frame(kFrame);

  int work = 0;
  for (Busy* b : busy) work += b->Work();
  benchmark::DoNotOptimize(work);
  state.counters["objects"] = count;
  state.counters["sequences"] = static_cast<double>(engine.Sequences().Count());
  state.counters["tweens"] = static_cast<double>(engine.Tweens().Count());
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// One engine frame (1/60 s, as headless runs use) with a level's worth of busy objects: each runs a
// looping timed sequence (half wait Seconds(0.1), half NextFrame) and a Move tween that restarts from
// its completion. Measures the core's own cost per frame: Start/Update bookkeeping, the sequence
// scheduler and the tween manager, without rendering or physics.
//
// BM_EngineFrameWithColliders adds the physics module: 60 of the objects carry trigger capsules that
// sweep back and forth through 8 static walls and each other, so trigger bookkeeping runs after
// every fixed step, as on a busy board.
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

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

class Touches : public eng::Component {
 public:
  int count = 0;
  void OnTriggerEnter(eng::Collider*) override { ++count; }
  void OnTriggerExit(eng::Collider*) override { ++count; }
};

void BM_EngineFrameWithColliders(benchmark::State& state) {
  eng::Engine engine(1, true);
  eng::Physics physics(engine);
  std::vector<Touches*> touches;
  engine.BeginBatch();
  for (int i = 0; i < 100; ++i) {
    eng::GameObject* o = engine.CreateObject("Busy" + std::to_string(i));
    o->SetPosition({static_cast<float>(i % 10) * 0.9f - 4.5f, static_cast<float>(i / 10) - 5.0f, 0});
    o->AddComponent<Busy>(i);
    if (i < 60) {
      eng::ShapeDef capsule;
      capsule.kind = eng::ShapeKind::Capsule;
      capsule.radius = 0.3f;
      capsule.halfLength = 0.6f;
      o->AddComponent<eng::Collider>(capsule, true);
      touches.push_back(o->AddComponent<Touches>());
    }
  }
  for (int w = 0; w < 8; ++w) {
    eng::GameObject* wall = engine.CreateObject("Wall");
    wall->SetPosition({w % 2 == 0 ? -5.0f : 5.0f, static_cast<float>(w) * 1.5f - 6.0f, 0});
    eng::ShapeDef box;
    box.kind = eng::ShapeKind::Box;
    box.halfExtents = {0.5f, 0.7f};
    wall->AddComponent<eng::Collider>(box, false);
  }
  engine.EndBatch();
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);

  for (auto _ : state) engine.Frame(kFrame);

  int contacts = 0;
  for (Touches* t : touches) contacts += t->count;
  benchmark::DoNotOptimize(contacts);
  state.counters["colliders"] = 68;
  state.counters["contacts"] = contacts;
}
BENCHMARK(BM_EngineFrameWithColliders)->Unit(benchmark::kMicrosecond);

}  // namespace

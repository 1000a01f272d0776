// One fixed step of the board's collision work: push the poses of the sliding snakes, run the trigger
// bookkeeping, and cast the three obstacle rays of a tap. 60 colliders is a busy level; 200 is headroom.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/CollisionWorld.h"

namespace {

using eng::ColliderDef;
using eng::ColliderId;
using eng::CollisionWorld;
using eng::ShapeKind;
using eng::WorldPose;

struct Board {
  CollisionWorld world;
  std::vector<ColliderId> moving;
  std::vector<eng::Vec2> home;
};

ColliderDef Def(ShapeKind kind, const char* tag, bool trigger, uint32_t layer) {
  ColliderDef d;
  d.shape.kind = kind;
  d.shape.radius = 0.3f;
  d.shape.halfLength = 0.6f;
  d.tag = tag;
  d.isTrigger = trigger;
  d.layer = layer;
  return d;
}

// A 10 x 16 board: 12 wall boxes round the edge, 4 trigger zones, and snakes (a third of them sliding
// triggers, the rest resting solid) laid out on a grid; past 60 colliders the grid runs off the board.
Board MakeBoard(int colliders) {
  Board b;
  const float halfW = 5, halfH = 8;
  for (int i = 0; i < 12; ++i) {
    ColliderDef wall = Def(ShapeKind::Box, "Wall", false, 0);
    const int side = i % 4;
    const float t = (static_cast<float>(i / 4) - 1) * (2.0f / 3);  // three boxes per side
    wall.shape.halfExtents = side < 2 ? eng::Vec2{0.25f, halfH / 3} : eng::Vec2{halfW / 3, 0.25f};
    const eng::Vec2 at = side == 0   ? eng::Vec2{-halfW, t * halfH}
                         : side == 1 ? eng::Vec2{halfW, t * halfH}
                         : side == 2 ? eng::Vec2{t * halfW, halfH}
                                     : eng::Vec2{t * halfW, -halfH};
    b.world.Add(wall, {at});
  }
  for (int i = 0; i < 4; ++i) {
    ColliderDef zone = Def(ShapeKind::Circle, "DontClick", true, 0);
    zone.shape.radius = 1.0f;
    b.world.Add(zone, {{-3.0f + 2.0f * static_cast<float>(i), -6.5f}});
  }
  const int snakes = colliders - 16;
  for (int i = 0; i < snakes; ++i) {
    // Resting snakes lie side by side without touching; the sliding ones sweep across them.
    const eng::Vec2 at{-3.8f + 1.9f * static_cast<float>(i % 5), -5.5f + 0.7f * static_cast<float>(i / 5)};
    const bool sliding = i % 3 == 0;
    const ColliderId id = b.world.Add(Def(ShapeKind::Capsule, "BotHead", sliding, sliding ? 11 : 0), {at});
    if (sliding) {
      b.moving.push_back(id);
      b.home.push_back(at);
    }
  }
  return b;
}

void BM_CollisionStep(benchmark::State& state) {
  Board b = MakeBoard(static_cast<int>(state.range(0)));
  int step = 0;
  size_t events = 0;
  auto count = [&events](ColliderId, ColliderId) { ++events; };
  for (auto _ : state) {
    const float t = 0.02f * static_cast<float>(step++);
    for (size_t i = 0; i < b.moving.size(); ++i) {
      const float phase = t + static_cast<float>(i);
      const eng::Vec2 at = b.home[i] + eng::Vec2{2.0f * std::sin(phase), 1.5f * std::cos(0.7f * phase)};
      b.world.SetPose(b.moving[i], {at, phase});
    }
    b.world.UpdateContacts(count, count);
    // Check_Obstacle: three parallel rays along the tapped snake's facing.
    const eng::Vec2 dir{std::cos(t), std::sin(t)};
    for (float offset : {-0.3f, 0.0f, 0.3f}) {
      auto hit = b.world.RayCast(eng::Vec2{-dir.y, dir.x} * offset, dir, 100, 1u << 0);
      benchmark::DoNotOptimize(hit);
    }
  }
  state.counters["contact_events"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CollisionStep)->Arg(60)->Arg(200);

// The tap cast on its own: a few per frame at most, but it runs on the input path.
void BM_CollisionTapCast(benchmark::State& state) {
  Board b = MakeBoard(60);
  int i = 0;
  for (auto _ : state) {
    const float x = -4.0f + 0.37f * static_cast<float>(i % 23),
                y = -6.0f + 0.41f * static_cast<float>(i % 31);
    ++i;
    auto hit = b.world.SphereCastZ({x, y}, 0.2f, -10, 100, ~0u);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_CollisionTapCast);

}  // namespace

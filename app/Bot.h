// Player bots for tests, tools and benchmarks. The careful one (Policy::Solution) taps the next
// snake of the level's solution order as soon as that snake accepts a tap, its way is clear and a
// slot is free. The hasty one (Policy::RandomFree) does not plan and looks only at the belt's
// front food: whenever no snake in a slot can take it and a slot is free, it taps a snake whose way
// is clear, drawn at random (its own seeded source) among those of the front food's colour, or
// among those whose going would open a garage showing that colour, or among all free snakes. How often it
// loses measures how much a level asks of a player beyond matching colours: freeing the right snakes early.
// Both tap through the real input path and never look at the food sequence.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Engine.h"

#include "game/gameplay/Types.h"

namespace game {
class SnakeManager;
}

namespace app {

class Bot {
 public:
  enum class Policy { Solution, RandomFree };
  explicit Bot(eng::Engine& engine, Policy policy = Policy::Solution, uint64_t seed = 1)
      : engine_(engine), policy_(policy), rng_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  /// Looks at the board and queues a tap for this frame when the next snake is ready.
  void BeforeFrame();
  int Taps() const { return taps_; }
  /// The next snake the careful bot wants to free (null when none is left).
  game::SnakeManager* NextSnake() const;

 private:
  /// The hasty bot's pick among the free snakes, of colour `wanted` when it can (null: none free).
  game::SnakeManager* RandomFreeSnake(game::SnakeColor wanted);
  /// The free snakes whose going would open the exit of a garage that shows `wanted` next.
  std::vector<game::SnakeManager*> OpeningGarageOf(game::SnakeColor wanted,
                                                   const std::vector<game::SnakeManager*>& free);
  eng::Engine& engine_;
  Policy policy_;
  std::mt19937_64 rng_;
  int taps_ = 0;
  double lastTap_ = -1;
};

}  // namespace app

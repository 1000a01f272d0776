// A careful player for tests, tools and benchmarks: it taps the next snake of the level's solution
// order as soon as that snake accepts a tap, its way is clear and a slot is free. It taps through
// the real input path and never looks at the food sequence.
#pragma once

#include "engine/core/Engine.h"

namespace game {
class SnakeManager;
}

namespace app {

class Bot {
 public:
  explicit Bot(eng::Engine& engine) : engine_(engine) {}
  /// Looks at the board and queues a tap for this frame when the next snake is ready.
  void BeforeFrame();
  int Taps() const { return taps_; }
  /// The next snake the bot wants to free (null when none is left).
  game::SnakeManager* NextSnake() const;

 private:
  eng::Engine& engine_;
  int taps_ = 0;
  double lastTap_ = -1;
};

}  // namespace app

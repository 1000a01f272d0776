// A restless player for soak runs: from a seed it taps anywhere on the screen (the board, the HUD,
// the booster buttons, whatever panel is open), so it claims, replays, continues and plays on
// from level to level as a careless player would. Half its taps go to a snake, so levels move on.
#pragma once

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace app {

class RandomPlayer {
 public:
  RandomPlayer(eng::Engine& engine, uint64_t seed) : engine_(engine), rng_(seed) {}
  /// Queues a tap for this frame now and then.
  void BeforeFrame();
  int Taps() const { return taps_; }

 private:
  eng::Engine& engine_;
  eng::Random rng_;
  int taps_ = 0;
  int wait_ = 30;  // frames to the next tap
};

}  // namespace app

// Booster presses for scripted runs (--booster NAME@SECONDS, --bot autoplay): each press is a tap
// on that booster's button where it is drawn at that moment, through the real input path, as a
// player's finger would make it. Auto-play is bought on its panel the way a player would: with
// coins when they suffice, else with the panel's free button.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace app {

/// The boosters a run can press, by booster index: 0 sort, 1 shuffle, 2 vip, 3 autoplay.
int BoosterIndexOf(const std::string& name);

struct BoosterPress {
  int booster = 0;
  double seconds = 0;  // game time
};

class BoosterPresses {
 public:
  explicit BoosterPresses(eng::Engine& engine) : engine_(engine) {}
  void Add(BoosterPress press) { pending_.push_back(press); }
  /// Buy Auto-play as soon as the level takes taps (--bot autoplay).
  void AutoPlayWhenPlayable() { autoPlayWhenPlayable_ = true; }
  /// Queues this frame's taps.
  void BeforeFrame();
  int Presses() const { return presses_; }
  /// The level takes taps but shows no Auto-play button (level 1, the tutorial): Auto-play cannot
  /// be bought there, and the run asked for it.
  bool AutoPlayUnavailable() const { return autoPlayUnavailable_; }

 private:
  bool TapObject(eng::GameObject* obj);
  eng::Engine& engine_;
  std::vector<BoosterPress> pending_;
  bool autoPlayWhenPlayable_ = false;
  bool autoPlayUnavailable_ = false;
  bool buyingAutoPlay_ = false;  // the Auto-play button was pressed: buy on the panel once it shows
  double lastTap_ = -1;
  int presses_ = 0;
};

}  // namespace app

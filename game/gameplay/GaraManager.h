// A garage that releases its snakes one by one. The garage itself is still to come; levels may
// already name garages, which then only block the way like any obstacle.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class SnakeManager;

class GaraManager : public eng::Component {
 public:
  std::vector<SnakeManager*> listSnake;

  /// Whether a snake stands in the garage's doorway (the deferred garage check asks before it
  /// lets the next snake out). Until garages release snakes, never blocked.
  bool Check_Obstacle() { return false; }
  /// Lets the next snake out; nothing yet.
  void SnakeOutGara() {}
};

}  // namespace game

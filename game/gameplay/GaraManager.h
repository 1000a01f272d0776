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
};

}  // namespace game

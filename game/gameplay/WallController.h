// One of the board's four walls. posMove holds the corner points of the top and bottom walls
// (0 the left end, 1 the right end); the flags say which wall it is.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class WallController : public eng::Component {
 public:
  std::vector<eng::GameObject*> posMove;
  bool wallLeft = false, wallRight = false, wallTop = false, wallBottom = false;
};

}  // namespace game

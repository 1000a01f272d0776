// A snake conveyor: a loop along which DayChuyen snakes ride across the board. It scrolls its
// road texture; the riding itself is each snake's own per-frame step.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class GameManager;
class SnakeManager;

class BangChuyenManager : public eng::Component {
 public:
  std::vector<SnakeManager*> listSnake;
  eng::SpriteRenderer* road = nullptr;  // scrolling texture
  eng::GameObject* posLoop = nullptr;   // where riding snakes re-enter
  float speedRoad = 0.25f;              // texture offset per second

  void Awake() override;
  void Update() override;
};

}  // namespace game

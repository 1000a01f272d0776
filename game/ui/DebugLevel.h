// The makers' debug read-out of cheat mode (it sits on GameManager::objDebug, hidden until the
// pass code is given): which level file is on the board and with which seed, what is left to
// do, and which snake of the solution order can be sent out next.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {
class UiLabel;
}

namespace game {

class SnakeManager;

class DebugLevel : public eng::Component {
 public:
  eng::UiLabel* label = nullptr;  // where the read-out is drawn; may be null

  /// The first snake of the solution order still on the board whose way out is clear now (and
  /// that may be tapped), or null.
  static SnakeManager* NextFreeSnake(eng::Engine& engine);
  /// The read-out's text, three lines: file and scene, seed; snakes, foods, free slots; next snake.
  static std::string Text(eng::Engine& engine);

  void Update() override;
};

}  // namespace game

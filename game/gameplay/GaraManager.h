// A garage: a queue of Gara snakes that come out one at a time through its door. It shows the
// colour of the snake that comes out next and how many are still inside; a deferred check after
// every departure and arrival (DataLevel::CheckSnakeOutGara) lets the next one out when the two
// rays from its door meet no snake.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/Types.h"

namespace eng {
class SpriteRenderer;
class TextRenderer;
struct Sprite;
}  // namespace eng

namespace game {

class SnakeManager;

class GaraManager : public eng::Component {
 public:
  // --- Set in the level ---------------------------------------------------------------------------
  std::vector<SnakeManager*> listSnake;  ///< the queue, in the order the snakes come out
  eng::SpriteRenderer* sprColor = nullptr;
  std::array<const eng::Sprite*, kColorCount> color{};        ///< sign of each colour, Red..Sky
  std::array<const eng::Sprite*, kColorCount> colorMarked{};  ///< the same with the colour's mark
  const eng::Sprite* colorDone = nullptr;                     ///< shown once the garage is empty
  uint32_t snakeLayer = 0;                                    ///< layers the exit rays see
  eng::TextRenderer* txtSum = nullptr;                        ///< snakes still inside
  eng::GameObject* posRaycast1 = nullptr;                     ///< exit rays run along local +x
  eng::GameObject* posRaycast2 = nullptr;
  std::vector<eng::GameObject*> posSnakeOut;  ///< exit points of 4-, 6- and 10-food snakes

  // --- Run time -------------------------------------------------------------------------------------
  int indexShow = 0;    ///< the next snake to come out; listSnake.size() - indexShow are inside
  int colorShown = -1;  ///< the colour on the sign; -1 before the first and once done

  /// True when a snake ("BotHead") is the first thing either exit ray meets, or the snake let out
  /// last is still on its way to the exit; an empty garage is never blocked.
  bool Check_Obstacle();
  /// Lets the next snake out (nothing when empty) and shows the one after it, or the done sign.
  void SnakeOutGara();
  /// Shows the sign of `colorShow` (unchanged for NoColor) and the count still inside.
  void ShowColorNext(SnakeColor colorShow);
  /// Draws the sign of colorShown again, marked or not as the colour-blind mode says.
  void ShowSign();
  /// Whether every snake has come out.
  bool Empty() const { return indexShow >= static_cast<int>(listSnake.size()); }

  void Awake() override;
  void Start() override;

 private:
  bool RayBlocked(const eng::GameObject* origin) const;
  void ShowDone();
};

}  // namespace game

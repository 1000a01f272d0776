// One food on the belt: rides the belt's path in fixed steps and flies into a snake when sent.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/Types.h"

namespace eng {
class SpriteRenderer;
struct Sprite;
}  // namespace eng

namespace game {

class GameManager;
class LevelManager;
struct Tuning;

class FoodManager : public eng::Component {
 public:
  // What each fixed step on the belt reads comes first, in the component's first two cache lines
  // (a big board moves some 180 foods a step).
  const std::vector<eng::Vec3>* posFl = nullptr;  // the board's path, shared
  int indexPos = 0;
  bool doneMove = false;
  bool moveSnake = false;
  // At spawn.
  GameManager* gameManager = nullptr;
  const Tuning* tuning = nullptr;  // the game's (asked of the engine when not given)
  LevelManager* levelManager = nullptr;
  SnakeColor foodColor = SnakeColor::Red;

  // Template.
  // Its speed is the tuning's foodSpeed (world units per second).
  eng::SpriteRenderer* imgIcon = nullptr;
  std::vector<const eng::Sprite*> sprites;        // by colour value 0..9
  std::vector<const eng::Sprite*> spritesMarked;  // the same with each colour's mark (colour-blind mode)

  void LoadDataColor(SnakeColor color, int ly);
  /// Shows the picture of foodColor, marked or not as the colour-blind mode says.
  void ShowColor();
  void MoveToSnake(eng::Vec3 position);
  void LoadPosFl(const std::vector<eng::Vec3>* path);
  /// One fixed step of this food along the belt (StepBelt takes it for each riding food).
  void StepOnBelt(float fixedDt);
  /// One fixed step of the whole belt: each food that rides it steps, front first, for as long as
  /// `moving` holds (the first food to reach the end stops the belt, and those behind it wait).
  static void StepBelt(const std::vector<FoodManager*>& foods, const bool& moving, float fixedDt);
};

/// A planned food: the food plan's entries carry only a colour.
struct PlannedFood {
  SnakeColor foodColor = SnakeColor::Red;
};

}  // namespace game

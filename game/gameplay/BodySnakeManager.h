// One body segment of a snake: chases the segment ahead with a critically damped spring while the
// snake moves, records a trail it can retrace, and shows a food icon once filled.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Animator;
class SpriteRenderer;
}  // namespace eng

namespace game {

class GameManager;
class SnakeManager;

/// One step of the critically damped spring used by followers (never overshoots the target).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

class BodySnakeManager : public eng::Component {
 public:
  // Template.
  // Seconds between looks at its target: the tuning's timeBaseGetPos.
  std::vector<eng::Vec3> listPos;
  eng::GameObject* objFood = nullptr;  // has a sprite renderer
  eng::Animator* anim = nullptr;
  bool snake2D = true;
  eng::SpriteRenderer* body2D = nullptr;
  eng::SpriteRenderer* OutLineBody2D = nullptr;

  // Run time.
  GameManager* gameManager = nullptr;
  int bodyIndex = 0;
  eng::GameObject* target = nullptr;
  SnakeManager* snakeParent = nullptr;
  float timeFollow = 0;
  float velX = 0, velY = 0;
  /// It follows its target (and may record its trail) each frame its snake updates.
  bool onMove() const { return onMove_; }
  /// Sets onMove, keeping its snake's count of moving segments (SnakeManager::movingBodies).
  void SetOnMove(bool move);
  bool onGetPos = false;
  float timeGetPos = 0;
  bool done = false;
  float speedRotate = 0;

  void LoadData(eng::GameObject* tg, int index, SnakeManager* snake, float timeFl, int skinId,
                eng::GameObject* posScale, eng::GameObject* pr);
  void ChangeSkin(int idColor);
  void UpdateMove();
  void SmoothFollow();
  void Start_GetPos();
  void FollowPos(float time);
  void OnOffMove(bool move, float speedRo);
  void BodyScaleEatFood();
  void ScaleBodyNext();

  void Awake() override;

 private:
  bool onMove_ = false;
};

}  // namespace game

// A snake conveyor: a straight belt along x that carries a ring of DayChuyen snakes to the right.
// It lays the ring out behind its start, works out where a snake that runs off the end comes back
// in, scrolls its belt while the conveyors run, moves its riding snakes (and their body holders)
// each frame, and wraps a snake back to the re-entry point when it touches the conveyor's own
// trigger (tag "WallBangChuyen", on this object).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class GameManager;
class SnakeManager;

class BangChuyenManager : public eng::Component {
 public:
  // --- Set in the level ---------------------------------------------------------------------------
  eng::SpriteRenderer* matRoad = nullptr;   ///< the belt; its texture offset is scrolled
  float speedOffset = 0;                    ///< texture units per second along x
  eng::GameObject* posStartMove = nullptr;  ///< the belt's start; only x is used
  eng::GameObject* posDoneMove = nullptr;   ///< the belt's end; only x is used
  eng::GameObject* posLoopMove = nullptr;   ///< the re-entry point, placed at set-up
  std::vector<SnakeManager*> listSnake;     ///< the ring, in order
  float countSnakeShow = 1;                 ///< snake spacings between start and end
  float countSnakeDis = 0;                  ///< the first snake's place, in spacings from the start

  // --- Run time -------------------------------------------------------------------------------------
  GameManager* gameManager = nullptr;
  eng::Vec2 offsetMat{};  ///< the accumulated texture offset
  float deltaPos = 0;     ///< signed spacing along x between neighbouring snakes

  /// Lays the ring out and places the re-entry point (the placement sequence's work, at once).
  void PlaceSnakes();
  /// Moves every snake still riding (kind DayChuyen) by its speedDayChuyen x dt along x, body
  /// holder with it.
  void MoveSnakes(float dt);
  /// Puts a riding snake back at the re-entry point's x, keeping its y and z.
  void Wrap(SnakeManager& snake);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider* other) override;

 private:
  eng::Sequence Delay_PlaceSnakes();
};

}  // namespace game

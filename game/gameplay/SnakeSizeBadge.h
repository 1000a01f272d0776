// The size badge of a coiled snake. A snake laid out shorter than it is keeps the rest of its body
// stacked under its last visible piece, so a 10-food snake can look like a 4-food stub; while any
// food-carrying piece is out of sight there, a small upright badge at the back of that piece shows
// how many foods the snake eats. It leaves the layout points alone and goes once the body is seen
// whole, the snake sets off for a slot, or it leaves the board.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace game {

class BodySnakeManager;
class SnakeManager;

class SnakeSizeBadge : public eng::Component {
 public:
  // Template.
  SnakeManager* snake = nullptr;
  eng::GameObject* objBadge = nullptr;  // the badge picture, a child of the snake
  /// World units from the centre of the stacked piece to the badge's centre, toward the tail, so the
  /// badge stays off the piece's colour mark and clear of the head and its arrow.
  float backOffset = 0.38f;

  /// Food-carrying pieces lying out of sight under the stacked piece (0 for a snake seen whole).
  int HiddenPieces() const;
  /// Whether the badge should show now (a coiled snake resting on the board). The badge follows
  /// within a tenth of a second while the snake rests, at once when it sets off.
  bool Wanted() const;

  void Update() override;

 private:
  /// The last piece laid out, under which the rest is stacked (null until it is built).
  BodySnakeManager* StackedPiece() const;
  /// Whether the body has been built as far as the stacked piece (the pieces are added in order
  /// and none is ever null), asked without reading the pieces.
  bool BuiltToTheStack() const;
  /// HiddenPieces(), unless nothing it reads has changed since the last count.
  int CountHidden();
  /// Resting on the board: not on its way to a slot, parked, gone or in a garage.
  bool OnTheBoard() const;

  int frames_ = 0;
  bool counted_ = false;  // the badge's visibility has been decided since the snake came to rest
  // What the last count read: the pieces' holder (every piece counted was its child then; null:
  // count again), the engine's transform clock then, and the snake's numbers. While the holder
  // and its chain did not move, none of its children moved, came or left, and the numbers are the
  // same, counting again gives the same.
  struct LastCount {
    const eng::GameObject* holder = nullptr;
    uint64_t at = 0;
    const BodySnakeManager* const* pieces = nullptr;
    size_t size = 0;
    int sumFood = 0, bodyStart = 0;
    float spacing = 0;
    int hidden = 0;
  } last_;
  bool placed_ = false;
  eng::Vec3 placedAt_{};  // where the stacked piece was when the badge was last placed
};

}  // namespace game

// The size badge of a coiled snake. A snake laid out shorter than it is keeps the rest of its body
// stacked under its last visible piece, so a 10-food snake can look like a 4-food stub; while any
// food-carrying piece is out of sight there, a small upright badge at the back of that piece shows
// how many foods the snake eats. It leaves the layout points alone and goes once the body is seen
// whole, the snake sets off for a slot, or it leaves the board.
#pragma once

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
  /// Resting on the board: not on its way to a slot, parked, gone or in a garage.
  bool OnTheBoard() const;

  int frames_ = 0;
  bool counted_ = false;  // the badge's visibility has been decided since the snake came to rest
  bool placed_ = false;
  eng::Vec3 placedAt_{};  // where the stacked piece was when the badge was last placed
};

}  // namespace game

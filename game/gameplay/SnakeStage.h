// A snake's stage in the level, and the moves between stages. Every part of the game that asks
// where a snake is in its life (may it be tapped, is it parked, can it eat, has it left) asks this.
//
//   InGarage -> LeavingGarage -> Resting          HiddenQuestion -> Resting
//   Resting | OnConveyor -> Sliding -> Travelling -> Parked -> Full -> Leaving -> Gone
//                           Sliding -> Bouncing -> Resting | OnConveyor
//   Resting | OnConveyor -> Travelling (the VIP flight)
//   Resting | OnConveyor -> Drifting (a slide with no slot: the level export, a board without foods)
//
// The game's own names for the stages' flags are the views goPark, doneMovePark, fullFood, onDone
// and onMoveReset. A move the chart does not have is a fault: debug builds stop on it.
#pragma once

#include <cstdint>

#include "game/gameplay/Types.h"

namespace game {

enum class Stage : uint8_t {
  Resting,         // on the board, free to go
  InGarage,        // queued inside a garage
  LeavingGarage,   // let out, coming out of its garage's door
  HiddenQuestion,  // a question snake whose colour does not show yet
  OnConveyor,      // riding a conveyor
  Drifting,        // sliding away with no slot (the level export, a board without foods)
  Sliding,         // sent: its slot taken, sliding toward a wall
  Travelling,      // on the route from the wall (or the VIP flight) into its slot
  Bouncing,        // struck something on the way: sliding back to where it was tapped
  Parked,          // in its slot, eating
  Full,            // has counted its fill; still swallowing
  Leaving,         // full, on its way out of the slot
  Gone,            // out of the level
};

const char* StageName(Stage stage);

class SnakeStage {
 public:
  Stage Now() const { return stage_; }
  bool Is(Stage s) const { return stage_ == s; }

  /// Where a snake of that kind starts (and where it comes back to after a bounce).
  static Stage HomeOf(SnakeType kind);
  /// Back to the start for its kind (the snake is built afresh).
  void Begin(SnakeType kind) { stage_ = HomeOf(kind); }
  /// Moves on to `next`; a move the chart does not have stops a debug build.
  void To(Stage next);
  /// Whether the chart has the move from `from` to `to`.
  static bool Allowed(Stage from, Stage to);
  /// Puts the snake in a stage without the chart (test rigs that stage a board).
  void Put(Stage s) { stage_ = s; }

  // --- The questions ---------------------------------------------------------------------------
  /// May a tap (or the auto-play, or a bot) send it now, as far as its stage goes: lying on the
  /// board or riding a conveyor. (The snake adds its own tap lock and motion.)
  bool AcceptsTap() const { return stage_ == Stage::Resting || stage_ == Stage::OnConveyor; }
  /// Held back by its kind: in or coming out of a garage, or a question not shown yet.
  bool Held() const {
    return stage_ == Stage::InGarage || stage_ == Stage::LeavingGarage || stage_ == Stage::HiddenQuestion;
  }
  /// Lies on the board or drifts: neither sent nor bouncing back (the board's own snakes).
  bool OnBoard() const { return stage_ <= Stage::Drifting; }
  /// Has a slot of its own: on its way, parked, full, leaving or gone.
  bool Sent() const { return goPark(); }
  /// Has reached its slot (and may since have eaten its fill and left).
  bool Parked() const { return doneMovePark(); }
  /// Sits in its slot and still takes food.
  bool CanEat() const { return stage_ == Stage::Parked; }
  /// Has eaten its fill: done with the level, whether or not it has left yet.
  bool Done() const { return fullFood(); }
  bool Gone() const { return onDone(); }

  // --- The game's names ------------------------------------------------------------------------
  bool goPark() const {
    return stage_ == Stage::Sliding || stage_ == Stage::Travelling || stage_ >= Stage::Parked;
  }
  bool doneMovePark() const { return stage_ >= Stage::Parked; }
  bool fullFood() const { return stage_ >= Stage::Full; }
  bool onDone() const { return stage_ == Stage::Gone; }
  bool onMoveReset() const { return stage_ == Stage::Bouncing; }

 private:
  Stage stage_ = Stage::Resting;
};

}  // namespace game

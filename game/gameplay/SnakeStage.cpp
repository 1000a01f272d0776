/*
 * Holds the rules for which stage a snake may enter from which, and keeps its current stage. A
 * change goes through To, which in debug builds asks Allowed first and prints both names through
 * StageName before aborting on a refused move. HomeOf turns a snake type into its resting stage,
 * which SlideBack uses to end a bounce.
 */
#include "game/gameplay/SnakeStage.h"

#include <cstdio>
#include <cstdlib>

namespace game {

const char* StageName(Stage stage) {
  switch (stage) {
    case Stage::Resting:
      return "resting";
    case Stage::InGarage:
      return "in garage";
    case Stage::LeavingGarage:
      return "leaving garage";
    case Stage::HiddenQuestion:
      return "hidden question";
    case Stage::OnConveyor:
      return "on conveyor";
    case Stage::Drifting:
      return "drifting";
    case Stage::Sliding:
      return "sliding";
    case Stage::Travelling:
      return "travelling";
    case Stage::Bouncing:
      return "bouncing";
    case Stage::Parked:
      return "parked";
    case Stage::Full:
      return "full";
    case Stage::Leaving:
      return "leaving";
    case Stage::Gone:
      return "gone";
  }
  return "?";
}

Stage SnakeStage::HomeOf(SnakeType kind) {
  switch (kind) {
    case SnakeType::Gara:
      return Stage::InGarage;
    case SnakeType::Question:
      return Stage::HiddenQuestion;
    case SnakeType::DayChuyen:
      return Stage::OnConveyor;
    default:
      return Stage::Resting;
  }
}

bool SnakeStage::Allowed(Stage from, Stage to) {
  // The two stages a snake can be sent off from. No stage may follow itself, so a repeated To with
  // the same stage is refused too.
  const bool free = from == Stage::Resting || from == Stage::OnConveyor;
  switch (to) {
    case Stage::LeavingGarage:
      return from == Stage::InGarage;
    case Stage::Resting:
      return from == Stage::LeavingGarage || from == Stage::HiddenQuestion || from == Stage::Bouncing;
    case Stage::OnConveyor:
      return from == Stage::Bouncing;
    case Stage::Drifting:
    case Stage::Sliding:
      return free;
    case Stage::Travelling:
      // The VIP flight enters here straight from rest, while the wall route comes through Sliding.
      return free || from == Stage::Sliding;
    case Stage::Bouncing:
      return from == Stage::Sliding;
    case Stage::Parked:
      return from == Stage::Travelling;
    case Stage::Full:
      return from == Stage::Parked;
    case Stage::Leaving:
      return from == Stage::Full;
    case Stage::Gone:
      return from == Stage::Leaving;
    case Stage::InGarage:
    case Stage::HiddenQuestion:
      return false;  // only where a snake begins
  }
  return false;
}

void SnakeStage::To(Stage next) {
#ifndef NDEBUG
  // With NDEBUG defined this check is compiled out and any move is stored, so callers must keep
  // the order themselves.
  if (!Allowed(stage_, next)) {
    std::fprintf(stderr, "snake stage: no move from %s to %s\n", StageName(stage_), StageName(next));
    std::abort();
  }
#endif
  stage_ = next;
}

}  // namespace game

#include "game/gameplay/SnakeSizeBadge.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

namespace {
// Two pieces closer than this fraction of the body spacing read as one.
constexpr float kStackedFraction = 0.25f;
// A snake on the board counts its hidden pieces again every this many frames (about 0.1 s), the
// snakes spread over the frames by id: pieces only come together or apart while a snake moves,
// and a whole board of resting snakes then costs almost nothing a frame.
constexpr int kRecountFrames = 6;
}  // namespace

BodySnakeManager* SnakeSizeBadge::StackedPiece() const {
  if (!snake) return nullptr;
  const int top = snake->bodyStart - 1;
  if (top < 0 || static_cast<size_t>(top) >= snake->listBody.size()) return nullptr;
  return snake->listBody[static_cast<size_t>(top)];
}

int SnakeSizeBadge::HiddenPieces() const {
  BodySnakeManager* stacked = StackedPiece();
  if (!stacked) return 0;
  const auto& body = snake->listBody;
  const eng::Vec3 at = stacked->gameObject()->Position();
  const float near = kStackedFraction * std::abs(snake->delta_X_Body);
  int hidden = 0;
  // Pieces 0 .. sumFood - 1 carry the foods; the tail alone under the stack hides no length.
  for (int j = 0; j < snake->sumFood && static_cast<size_t>(j) < body.size(); ++j) {
    BodySnakeManager* piece = body[static_cast<size_t>(j)];
    if (piece == stacked || !piece) continue;
    const eng::Vec3 d = piece->gameObject()->Position() - at;
    if (d.x * d.x + d.y * d.y < near * near) ++hidden;
  }
  return hidden;
}

bool SnakeSizeBadge::BuiltToTheStack() const {
  const int top = snake->bodyStart - 1;
  return top >= 0 && static_cast<size_t>(top) < snake->listBody.size();
}

int SnakeSizeBadge::CountHidden() {
  const auto& body = snake->listBody;
  const LastCount& l = last_;
  if (l.holder && l.pieces == body.data() && l.size == body.size() && l.sumFood == snake->sumFood &&
      l.bodyStart == snake->bodyStart && l.spacing == snake->delta_X_Body && !l.holder->MovedSince(l.at) &&
      !l.holder->ChildrenMovedSince(l.at))
    return l.hidden;
  last_ = {};
  const int hidden = HiddenPieces();
  // Kept only when every piece read sits under one holder, whose record then covers them all.
  BodySnakeManager* stacked = StackedPiece();
  const eng::GameObject* holder = stacked ? stacked->gameObject()->Parent() : nullptr;
  if (!holder) return hidden;
  for (int j = 0; j < snake->sumFood && static_cast<size_t>(j) < body.size(); ++j) {
    const BodySnakeManager* piece = body[static_cast<size_t>(j)];
    if (piece && piece->gameObject()->Parent() != holder) return hidden;
  }
  last_ = {holder,           GetEngine().TransformClock(), body.data(), body.size(), snake->sumFood,
           snake->bodyStart, snake->delta_X_Body,          hidden};
  return hidden;
}

bool SnakeSizeBadge::OnTheBoard() const {
  return snake && !snake->stage.Sent() && snake->snakeType != SnakeType::Gara;
}

bool SnakeSizeBadge::Wanted() const {
  return OnTheBoard() && HiddenPieces() > 0;
}

void SnakeSizeBadge::Update() {
  if (!objBadge) return;
  if (!OnTheBoard() || !BuiltToTheStack()) {
    // Setting off, gone, in a garage or not built yet: at once, without counting.
    if (objBadge->ActiveSelf()) objBadge->SetActive(false);
    counted_ = false;
    last_ = {};
    return;
  }
  const bool recount = !counted_ || (frames_++ + snake->id) % kRecountFrames == 0;
  if (recount) {
    counted_ = true;
    const bool wanted = CountHidden() > 0;
    if (objBadge->ActiveSelf() != wanted) objBadge->SetActive(wanted);
  }
  // Only a snake riding a conveyor moves while it rests; others are placed when counted.
  if (!recount && snake->snakeType != SnakeType::DayChuyen) return;
  if (!objBadge->ActiveSelf()) return;
  // Behind the stacked piece along the snake's body (its local -x), upright on the screen.
  const eng::Vec3 at = StackedPiece()->gameObject()->Position();
  if (placed_ && at.x == placedAt_.x && at.y == placedAt_.y) return;
  placed_ = true;
  placedAt_ = at;
  const eng::Vec3 back = snake->gameObject()->Rotation().Rotate({-1, 0, 0});
  objBadge->SetPosition({at.x + back.x * backOffset, at.y + back.y * backOffset, objBadge->Position().z});
  objBadge->SetRotation(eng::Quat::Identity());
}

}  // namespace game

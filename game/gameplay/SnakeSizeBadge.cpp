#include "game/gameplay/SnakeSizeBadge.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

namespace {
// Two pieces closer than this fraction of the body spacing read as one.
constexpr float kStackedFraction = 0.25f;
}  // namespace

int SnakeSizeBadge::HiddenPieces() const {
  if (!snake) return 0;
  const int top = snake->bodyStart - 1;
  const auto& body = snake->listBody;
  if (top < 0 || static_cast<size_t>(top) >= body.size() || !body[static_cast<size_t>(top)]) return 0;
  const eng::Vec3 at = body[static_cast<size_t>(top)]->gameObject()->Position();
  const float near = kStackedFraction * std::abs(snake->delta_X_Body);
  int hidden = 0;
  // Pieces 0 .. sumFood - 1 carry the foods; the tail alone under the stack hides no length.
  for (int j = 0; j < snake->sumFood && static_cast<size_t>(j) < body.size(); ++j) {
    if (j == top || !body[static_cast<size_t>(j)]) continue;
    const eng::Vec3 d = body[static_cast<size_t>(j)]->gameObject()->Position() - at;
    if (d.x * d.x + d.y * d.y < near * near) ++hidden;
  }
  return hidden;
}

bool SnakeSizeBadge::Wanted() const {
  if (!snake || snake->goPark || snake->onDone || snake->snakeType == SnakeType::Gara) return false;
  return HiddenPieces() > 0;
}

void SnakeSizeBadge::Update() {
  if (!objBadge) return;
  const bool wanted = Wanted();
  if (objBadge->ActiveSelf() != wanted) objBadge->SetActive(wanted);
  if (!wanted) return;
  // Behind the stacked piece along the snake's body (its local -x), upright on the screen.
  const eng::Vec3 at = snake->listBody[static_cast<size_t>(snake->bodyStart - 1)]->gameObject()->Position();
  const eng::Vec3 back = snake->gameObject()->Rotation().Rotate({-1, 0, 0});
  objBadge->SetPosition({at.x + back.x * backOffset, at.y + back.y * backOffset, objBadge->Position().z});
  objBadge->SetRotation(eng::Quat::Identity());
}

}  // namespace game

// GaraManager: set-up, the next-colour sign and count, the exit check and the release.
#include "game/gameplay/GaraManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

namespace {
constexpr float kRayLength = 100;
}  // namespace

void GaraManager::Awake() {
  indexShow = 0;
}

void GaraManager::Start() {
  eng::GameObject* self = gameObject();
  eng::Vec3 p = self->Position();
  self->SetPosition({p.x, p.y, 0});
  if (sprColor) sprColor->gameObject()->SetActive(true);
  // A garage with nothing queued has nothing to show but its done sign.
  if (Empty()) {
    ShowDone();
    return;
  }
  if (SnakeManager* next = listSnake[static_cast<size_t>(indexShow)]) ShowColorNext(next->snakeColor);
  for (SnakeManager* s : listSnake) {
    if (!s) continue;
    const int slot = s->sumFood == 4 ? 0 : s->sumFood == 6 ? 1 : s->sumFood == 10 ? 2 : -1;
    if (slot >= 0 && static_cast<size_t>(slot) < posSnakeOut.size() && posSnakeOut[static_cast<size_t>(slot)])
      s->posOutGara = posSnakeOut[static_cast<size_t>(slot)]->Position();
  }
}

void GaraManager::ShowColorNext(SnakeColor colorShow) {
  const int c = ToInt(colorShow);
  if (c >= 0 && c < kColorCount) colorShown = c;
  ShowSign();
  if (txtSum) txtSum->text = std::to_string(static_cast<int>(listSnake.size()) - indexShow);
}

void GaraManager::ShowSign() {
  if (!sprColor || colorShown < 0 || colorShown >= kColorCount) return;
  const auto i = static_cast<size_t>(colorShown);
  const GameManager* gm = GameManager::Of(GetEngine());
  const bool marked = gm && gm->colorBlindMode && colorMarked[i];
  sprColor->sprite = marked ? colorMarked[i] : color[i];
}

void GaraManager::ShowDone() {
  colorShown = -1;
  if (sprColor) sprColor->sprite = colorDone;
  if (txtSum) txtSum->text = "0";
}

bool GaraManager::RayBlocked(const eng::GameObject* origin) const {
  eng::Physics* physics = eng::Physics::Of(GetEngine());
  if (!origin || !physics) return false;
  eng::Vec3 dir = origin->Right();
  dir = dir.Length() < 0.00001f ? eng::Vec3{} : dir.Normalized();
  if (dir.SqrLength() == 0) return false;
  auto hit = physics->RayCast(origin->Position(), dir, kRayLength, snakeLayer);
  // Only a snake's own collider blocks the door; anything else met first hides what lies behind.
  return hit && hit->collider && hit->collider->gameObject()->CompareTag(tags::kBotHead);
}

bool GaraManager::Check_Obstacle() {
  if (Empty()) return false;
  // The snake let out last stands over the rays' origins until it reaches its exit point, and a
  // ray does not see a collider it starts in: without this a second snake would come out on top
  // of the first whenever another snake leaves within that time.
  if (indexShow > 0)
    if (SnakeManager* last = listSnake[static_cast<size_t>(indexShow - 1)];
        last && last->stage.Is(Stage::LeavingGarage))
      return true;
  return RayBlocked(posRaycast1) || RayBlocked(posRaycast2);
}

void GaraManager::SnakeOutGara() {
  if (Empty()) return;
  if (SnakeManager* s = listSnake[static_cast<size_t>(indexShow)]) s->SnakeOutGara();
  ++indexShow;
  // The next snake's colour and the new count show as this one starts out, not when it arrives.
  if (Empty())
    ShowDone();
  else if (SnakeManager* next = listSnake[static_cast<size_t>(indexShow)])
    ShowColorNext(next->snakeColor);
  else
    ShowColorNext(SnakeColor::NoColor);
}

}  // namespace game

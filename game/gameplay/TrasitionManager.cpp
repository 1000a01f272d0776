#include "game/gameplay/TrasitionManager.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "game/gameplay/GameManager.h"

namespace game {

void TrasitionManager::Awake() {
  FitBackground();
}

void TrasitionManager::Update() {
  if (GetEngine().ScreenWidth() != fittedWidth_ || GetEngine().ScreenHeight() != fittedHeight_)
    FitBackground();
}

void TrasitionManager::PauseAnim() {
  if (gameManager) gameManager->DelayHiddenTrasition();
}

void TrasitionManager::FitBackground() {
  fittedWidth_ = GetEngine().ScreenWidth();
  fittedHeight_ = GetEngine().ScreenHeight();
  if (!Bg || !BgCamera || fittedHeight_ <= 0) return;
  auto* renderer = Bg->GetComponent<eng::SpriteRenderer>();
  if (!renderer) return;
  // The sprite's own size (twice its bounds extents), not the scaled drawing, so a refit after a
  // resize gives the same answer as the first fit.
  eng::Vec2 spriteSize = renderer->size;
  if (spriteSize.x <= 0 || spriteSize.y <= 0) {
    if (!renderer->sprite) return;
    spriteSize = renderer->sprite->Size();
  }
  if (spriteSize.x <= 0 || spriteSize.y <= 0) return;
  const float viewHeight = BgCamera->ViewHeight();
  const float viewWidth = BgCamera->ViewWidth();
  Bg->SetLocalScale({viewWidth / spriteSize.x, viewHeight / spriteSize.y, 0});
}

}  // namespace game

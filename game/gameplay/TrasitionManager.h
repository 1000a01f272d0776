// The transition overlay: fits its background to the overlay camera's view and tells the game
// flow when the overlay animation has covered the screen.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Camera;
class SpriteRenderer;
}  // namespace eng

namespace game {

class GameManager;

class TrasitionManager : public eng::Component {
 public:
  GameManager* gameManager = nullptr;
  eng::GameObject* Bg = nullptr;  // has a sprite renderer
  eng::Camera* BgCamera = nullptr;

  /// Called by the overlay animation when the screen is fully covered.
  void PauseAnim();
  /// The animation may call it; it does nothing.
  void ShowMaskFood() {}
  /// Scales Bg to fill BgCamera's view (also after a window resize).
  void FitBackground();

  void Awake() override;
  /// Fits again when the screen changed size.
  void Update() override;

 private:
  int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace game

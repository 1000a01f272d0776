// The button used throughout the interface: shrinks while pressed, springs back on release, plays
// the click sound and runs its actions on click (optionally once until reset).
#pragma once

#include "engine/ui/Ui.h"

namespace game {

enum class TypeSoundClick { ButtonClick };

class RippleButton : public eng::UiButton {
 public:
  static constexpr float ZoomOutTime = 0.1f;

  bool invokeOnce = false;
  float activeScale = 0.9f;
  bool playSoundClick = true;
  bool btn_Close = false;
  TypeSoundClick Sound = TypeSoundClick::ButtonClick;
  bool invoked = false;
  float baseScale = 1;
  float oldScale = 0;
  // `interactable` and `onClick` come from UiButton.

  void ResetInvokeState();
  eng::Sequence StartClick();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerClick() override;

 private:
  void SetScale(float s);
  void ResetState();
};

}  // namespace game

/*
 * Animates a button's scale by pointer events and gates its click actions. Awake() records the
 * resting scale, Start() derives the pressed one from it, and a press runs StartClick() frame by
 * frame. Release or disabling stops that sequence and restores the resting scale.
 */
#include "game/ui/RippleButton.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/audio/AudioManager.h"

namespace game {

void RippleButton::SetScale(float s) {
  if (auto* rt = gameObject()->GetComponent<eng::RectTransform>())
    rt->scale = s;
  else
    gameObject()->SetLocalScale({s, s, s});
}

void RippleButton::Awake() {
  auto* rt = gameObject()->GetComponent<eng::RectTransform>();
  // Has to be set before OnEnable() runs, as ResetState() applies it and the default of 0 would
  // shrink the button to nothing.
  oldScale = rt ? rt->scale : gameObject()->LocalScale().x;
}

void RippleButton::Start() {
  baseScale = oldScale;
  activeScale = 0.9f * oldScale;
}

void RippleButton::ResetState() {
  invokeOnce = false;
  interactable = true;
  invoked = false;
  SetScale(oldScale);
}

void RippleButton::OnEnable() {
  ResetState();
}

void RippleButton::OnDisable() {
  StopAllSequences();
  ResetState();
}

void RippleButton::ResetInvokeState() {
  invokeOnce = false;
  interactable = true;
  invoked = false;
}

eng::Sequence RippleButton::StartClick() {
  float t = 0;
  while (true) {
    t += GetEngine().DeltaTime();
    // At a resting scale of 2 the pressed scale is 1.8; 0.05 s in, f is 0.5 and the scale 1.9.
    float f = std::clamp(t / ZoomOutTime, 0.0f, 1.0f);
    // A straight blend from the resting scale to the pressed scale, 0.9 of it (uniform, so x
    // stands for all). activeScale already holds the resting scale: it is not applied twice.
    SetScale(baseScale + (activeScale - baseScale) * f);
    co_await eng::NextFrame();
    if (t >= ZoomOutTime) break;
  }
}

void RippleButton::OnPointerDown() {
  if (!interactable) return;
  StartSequence(StartClick());
}

void RippleButton::OnPointerUp() {
  StopAllSequences();
  SetScale(baseScale);
}

void RippleButton::OnPointerClick() {
  if (!interactable) return;
  if (invokeOnce && invoked) return;
  if (playSoundClick && AudioManager::Of(GetEngine())) AudioManager::Of(GetEngine())->PlaySound_BtnClick();
  if (onClick) {
    // Runs a copy, so an action may replace onClick without destroying the function being
    // executed.
    auto fn = onClick;
    fn();
  }
  invoked = true;
}

}  // namespace game

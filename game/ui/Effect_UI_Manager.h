// The fly-to-counter effect: a handful of interface icons burst out from a point, pause, then fly
// one after another to a target (the coin counter); each arrival pulses the target, adds a share
// of the reward to a counter label and calls back. The effect object comes from the pool and goes
// back to it by itself, the last icon's flight plus one stagger per icon after the burst (an icon
// still in the air then is cut short, so a template keeps its stagger above the spread of the
// icons' flight times).
//
// On the canvas an element's "local position" is its anchoredPosition (its offset from the
// effect's centre), its "world position" is its pivot in canvas px and its scale is the
// RectTransform's; speedMove is in canvas px per second.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/math/Vec.h"

namespace eng {
class Animator;
class UiImage;
class UiLabel;
struct AudioClip;
struct Sprite;
}  // namespace eng

namespace game {

class Effect_UI_Manager : public eng::Component {
 public:
  // --- Set in the template --------------------------------------------------------------------
  std::vector<eng::UiImage*> img_Show;  // the icons, children of the effect object
  float speedMove = 2600;               // canvas px per second
  eng::Ease typeMove1 = eng::Ease::OutBack;
  eng::Ease typeMove2 = eng::Ease::InQuad;
  float time_Base_Delay = 0.07f;

  // --- Run time -------------------------------------------------------------------------------
  std::vector<eng::Vec2> posOld;  // each icon's local position when the component was created

  /// Starts a run (the timed sequence Delay_Move) and returns at once. `number` icons fly (cut
  /// down to the icons there are); each arrival adds valueAdd / number to `txt_Value`, which shows
  /// `oldValue` at the start. Every argument but imgIcon, number and posMoveTo may be null.
  void Show_Eff_Ui(const eng::Sprite* imgIcon, int number, eng::GameObject* posMoveTo,
                   eng::Animator* animIconTo, eng::UiLabel* txt_Value, int oldValue, int valueAdd,
                   const eng::AudioClip* soundEff, std::function<void()> closedCallback);
  /// Flight time between two objects: their distance in x and y over speedMove (seconds).
  float Get_Time_Move(eng::GameObject* posStart, eng::GameObject* posEnd) const;

  eng::Sequence Delay_Move(const eng::Sprite* imgIcon, int number, eng::ObjectRef posMoveTo,
                           eng::Animator* animIconTo, eng::UiLabel* txt_Value, int oldValue, int valueAdd,
                           const eng::AudioClip* soundEff, std::function<void()> closedCallback);

  void Awake() override;

 private:
  /// Shared by the arrival actions of one run.
  struct Arrival {
    eng::Ref<eng::Animator> animIconTo;
    eng::Ref<eng::UiLabel> txt_Value;
    int oldValue = 0;
    int deltaValue = 0;
    std::function<void()> closedCallback;
  };
  static void Arrive(const std::shared_ptr<Arrival>& record);
};

}  // namespace game

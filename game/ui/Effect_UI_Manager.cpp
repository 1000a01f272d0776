/*
 * Runs the flying-icon effect as one timed sequence: reset the icons, burst them outward, fly them
 * to the target, then give the object back to the pool. Awake records each icon's place first,
 * because every later run starts from those places. The values an arrival needs live in one shared
 * record, held by the completion action of each flight, so the running total carries over from
 * icon to icon. Tweens do the moving while the sequence only waits, which means its waits have to
 * match the tween times.
 */
#include "game/ui/Effect_UI_Manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameManager.h"

namespace game {

namespace {

eng::RectTransform* RectOf(eng::GameObject* o) {
  return o ? o->GetComponent<eng::RectTransform>() : nullptr;
}

// An object's place in the plane: an interface element's pivot on the canvas, otherwise its world
// position (x, y).
eng::Vec2 PointOf(eng::GameObject* o) {
  if (!o) return {};
  if (eng::RectTransform* rt = RectOf(o)) return rt->CanvasPivot();
  eng::Vec3 p = o->Position();
  return {p.x, p.y};
}

}  // namespace

void Effect_UI_Manager::Awake() {
  // One entry per icon, null ones included, so that posOld[i] always belongs to img_Show[i].
  posOld.clear();
  for (eng::UiImage* img : img_Show) {
    eng::RectTransform* rt = img ? RectOf(img->gameObject()) : nullptr;
    posOld.push_back(rt ? rt->anchoredPosition : eng::Vec2{});
  }
}

void Effect_UI_Manager::Show_Eff_Ui(const eng::Sprite* imgIcon, int number, eng::GameObject* posMoveTo,
                                    eng::Animator* animIconTo, eng::UiLabel* txt_Value, int oldValue,
                                    int valueAdd, const eng::AudioClip* soundEff,
                                    std::function<void()> closedCallback) {
  // The target travels as an ObjectRef because the sequence looks it up again after its waits.
  StartSequence(Delay_Move(imgIcon, number, eng::ObjectRef(posMoveTo), animIconTo, txt_Value, oldValue,
                           valueAdd, soundEff, std::move(closedCallback)));
}

float Effect_UI_Manager::Get_Time_Move(eng::GameObject* posStart, eng::GameObject* posEnd) const {
  // Zero also covers a speed of zero or less, which keeps the division below valid. At 2600 px per
  // second a distance of 1300 px takes 0.5 s.
  if (!posStart || !posEnd || speedMove <= 0) return 0;
  eng::Vec2 a = PointOf(posStart), b = PointOf(posEnd);
  return std::hypot(b.x - a.x, b.y - a.y) / speedMove;
}

void Effect_UI_Manager::Arrive(const std::shared_ptr<Arrival>& record) {
  if (eng::Animator* anim = record->animIconTo.Get()) anim->Play("Scale");
  if (eng::UiLabel* label = record->txt_Value.Get()) {
    // The total is kept in the shared record, not read back from the label: from 100 with a share
    // of 10, the label shows 110, then 120, and so on.
    record->oldValue += record->deltaValue;
    label->text = GameManager::Convert_Coin(record->oldValue);
  }
  // Called for each icon that lands, not once per run.
  if (record->closedCallback) record->closedCallback();
}

eng::Sequence Effect_UI_Manager::Delay_Move(const eng::Sprite* imgIcon, int number, eng::ObjectRef posMoveTo,
                                            eng::Animator* animIconTo, eng::UiLabel* txt_Value, int oldValue,
                                            int valueAdd, const eng::AudioClip* soundEff,
                                            std::function<void()> closedCallback) {
  eng::Engine& engine = GetEngine();
  eng::TweenManager& tweens = engine.Tweens();

  // Step 1: the burst.
  auto record = std::make_shared<Arrival>();
  if (animIconTo) record->animIconTo = animIconTo;
  if (txt_Value) record->txt_Value = txt_Value;
  record->oldValue = oldValue;
  record->closedCallback = std::move(closedCallback);
  if (soundEff && AudioManager::Of(GetEngine())) AudioManager::Of(GetEngine())->PlaySound_Effect(soundEff);
  const int icons = static_cast<int>(img_Show.size());
  if (icons == 0) co_return;
  // After both limits number lies between 1 and the icon count, so it can divide valueAdd and
  // index img_Show. With 8 icons, 12 becomes 8 and 0 becomes 1.
  if (number >= icons) number = icons;
  number = std::max(number, 1);  // at least one icon flies
  record->deltaValue = valueAdd / number;

  for (size_t i = 0; i < img_Show.size(); ++i) {
    eng::UiImage* img = img_Show[i];
    eng::RectTransform* rt = img ? RectOf(img->gameObject()) : nullptr;
    if (!rt) continue;
    eng::Vec2 home = i < posOld.size() ? posOld[i] : eng::Vec2{};
    // The reset covers every icon, flying or not: a reused effect object still has the scales and
    // positions its last run ended with.
    rt->anchoredPosition = home;
    img->sprite = imgIcon;
    if (imgIcon)
      rt->sizeDelta = {static_cast<float>(imgIcon->pixelWidth), static_cast<float>(imgIcon->pixelHeight)};
    rt->scale = 1;
    img->SetEnabled(true);
    // Tweens left on the icon must go before the next loop adds the burst, or both would write the
    // same scale and position.
    tweens.Kill(img->gameObject());
  }
  for (size_t i = 0; i < img_Show.size(); ++i) {
    eng::UiImage* img = img_Show[i];
    eng::RectTransform* rt = img ? RectOf(img->gameObject()) : nullptr;
    if (!rt) continue;
    if (static_cast<int>(i) >= number) {
      rt->scale = 0;  // hidden for this run
      continue;
    }
    eng::Ref<eng::RectTransform> ref(rt);
    eng::Vec2 home = i < posOld.size() ? posOld[i] : eng::Vec2{};
    // Home is an offset from the centre, so scaling it pushes the icon straight outward: (50, -20)
    // goes to (90, -36).
    eng::Vec2 out{home.x * 1.8f, home.y * 1.8f};
    tweens.Float(rt->gameObject(), 1, 0.8f, 0.1f, [ref](float v) {
      if (eng::RectTransform* r = ref.Get()) r->scale = v;
    });
    tweens
        .Float(rt->gameObject(), 0, 1, 0.3f,
               [ref, home, out](float t) {
                 if (eng::RectTransform* r = ref.Get())
                   r->anchoredPosition = {home.x + (out.x - home.x) * t, home.y + (out.y - home.y) * t};
               })
        ->SetEase(typeMove1);
  }
  // As long as the position tween above, the longer of the two burst tweens.
  co_await eng::Seconds(0.3);

  // Step 2: one after another to the target.
  eng::GameObject* target = posMoveTo.Get();
  const eng::Vec2 to = PointOf(target);
  for (int i = 0; i < number; ++i) {
    eng::UiImage* img = img_Show[static_cast<size_t>(i)];
    eng::RectTransform* rt = img ? RectOf(img->gameObject()) : nullptr;
    if (!rt) continue;
    const float duration = Get_Time_Move(rt->gameObject(), target);
    // Icon 2 starts 0.14 s after icon 0 at the default stagger of 0.07 s.
    const float delay = time_Base_Delay * static_cast<float>(i);
    // Ends whatever is left of the burst, so that only the flight moves the icon from here on.
    tweens.Kill(rt->gameObject());
    eng::Ref<eng::RectTransform> ref(rt);
    const float fromScale = rt->scale;
    // The delay is the icon's own start plus its flight time, so it keeps its size on the way and
    // vanishes on reaching the target.
    tweens
        .Float(rt->gameObject(), fromScale, 0, 0.01f,
               [ref](float v) {
                 if (eng::RectTransform* r = ref.Get()) r->scale = v;
               })
        ->SetEase(typeMove2)
        ->SetDelay(duration + delay);
    const eng::Vec2 from = rt->CanvasPivot();
    tweens
        .Float(rt->gameObject(), 0, 1, duration,
               [ref, from, to](float t) {
                 if (eng::RectTransform* r = ref.Get())
                   r->SetCanvasPivot({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
               })
        ->SetEase(typeMove2)
        ->SetDelay(delay)
        ->OnComplete([record] { Arrive(record); });
  }
  eng::GameObject* last = img_Show[static_cast<size_t>(number - 1)]
                              ? img_Show[static_cast<size_t>(number - 1)]->gameObject()
                              : nullptr;
  // The flight time is worked out before the wait begins, while the last icon is still at its
  // burst point. With five icons that one starts at 0.28 s and the wait is its flight plus 0.35 s,
  // leaving one stagger to spare.
  co_await eng::Seconds(Get_Time_Move(last, posMoveTo.Get()) + time_Base_Delay * static_cast<float>(number));

  // Step 3: back to the pool.
  engine.Pool().Despawn(gameObject());
}

}  // namespace game

#include "content/CoinShortage.h"

#include <algorithm>
#include <cmath>

#include "content/UiBuild.h"
#include "engine/core/Animator.h"
#include "engine/ui/Ui.h"
#include "game/ui/UIManager.h"

namespace content {

using namespace content::ui;
using eng::Vec2;

namespace {

// Over the HUD and every panel (they share the HUD's canvas, order 0) and the makers' overlay
// (90); under the keyboard focus ring (250) and the pause overlay (300).
constexpr int kNoteCanvasOrder = 120;
// Seconds: the counter shakes for the first part, the note stays for the whole clip and fades out
// over its last part.
constexpr float kShake = 0.5f, kLength = 1.6f, kFade = 0.3f;
constexpr float kPi = 3.14159265f;

eng::RectTransform* RectOf(eng::GameObject* o) {
  return o ? o->GetComponent<eng::RectTransform>() : nullptr;
}

// The note: a dark pill just under the top bar, clear of the panels' cards, with a coin and the
// words. Anchored to the top of the visible canvas, like the counter it speaks for.
eng::GameObject* BuildNote(eng::Engine& e) {
  eng::GameObject* canvas = CanvasRoot(e, "CoinShortage", kNoteCanvasOrder);
  e.DontDestroyOnLoad(canvas);
  eng::UiImage* back = Image(e, canvas, "NotEnoughCoins", "ui/title_bg", kTop, {0, 176}, {720, 120});
  back->raycastTarget = false;
  back->gameObject()->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  Image(e, back->gameObject(), "Coin", "ui/coin", kLeft, {44, 0}, {84, 84})->raycastTarget = false;
  Label(e, back->gameObject(), "Text", "Not enough coins", 56, kStretch, {46, -2}, {-250, -24},
        eng::Color::Rgb(0xff8a7a));
  back->gameObject()->SetActive(false);
  return back->gameObject();
}

}  // namespace

void BuildCoinShortage(eng::Engine& e, game::UIManager* ui, eng::GameObject* coinBar) {
  if (!ui || !coinBar) return;
  eng::GameObject* note = BuildNote(e);
  ui->objLoseCoin = note;
  ui->anim_LoseCoin = coinBar->AddComponent<eng::Animator>();

  eng::ObjectRef barRef(coinBar), noteRef(note);
  eng::Ref<eng::UiLabel> text(ui->txt_Value_Coin);
  const Vec2 barHome = RectOf(coinBar) ? RectOf(coinBar)->anchoredPosition : Vec2{};
  const Vec2 noteHome = RectOf(note)->anchoredPosition;
  const eng::Color normal = ui->txt_Value_Coin ? ui->txt_Value_Coin->color : eng::Color{1, 1, 1, 1};
  eng::AnimClip c;
  c.length = kLength;
  c.apply = [barRef, noteRef, text, barHome, noteHome, normal](eng::GameObject&, float t) {
    const float k = std::clamp(t / kShake, 0.0f, 1.0f);
    const float shake = 16 * (1 - k) * std::sin(k * kPi * 8);
    if (auto* rt = RectOf(barRef.Get())) rt->anchoredPosition = {barHome.x + shake, barHome.y};
    if (eng::UiLabel* l = text.Get()) {
      const eng::Color red = eng::Color::Rgb(0xff5a5a);
      const float w = 1 - k;
      l->color = eng::Color{normal.r + (red.r - normal.r) * w, normal.g + (red.g - normal.g) * w,
                            normal.b + (red.b - normal.b) * w, normal.a};
    }
    eng::GameObject* n = noteRef.Get();
    if (!n) return;
    n->SetActive(t < kLength);
    if (auto* rt = RectOf(n)) {
      rt->anchoredPosition = {noteHome.x + shake, noteHome.y};
      // A quick pop as it comes.
      const float pop = std::clamp(t / 0.12f, 0.0f, 1.0f);
      rt->scale = 0.8f + 0.2f * pop + 0.08f * std::sin(pop * kPi);
    }
    if (auto* g = n->GetComponent<eng::CanvasGroup>())
      g->alpha = std::clamp((kLength - t) / kFade, 0.0f, 1.0f);
  };
  ui->anim_LoseCoin->AddState("LoseCoin", c);
}

}  // namespace content

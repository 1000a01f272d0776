/*
 * Turns due booster requests into scripted taps, at most one per call and at least kTapSpacing
 * apart. A call first finishes a pending Auto-play purchase, then turns a waiting Auto-play wish
 * into a queued press once the level takes taps, then sends one due press. buyingAutoPlay_ links
 * the button tap of one call to the panel tap of a later one, and lastTap_ moves only when a tap
 * was really queued.
 */
#include "app/BoosterPresses.h"

#include <algorithm>

#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/ui/PannelAutoPlay.h"
#include "game/ui/UIManager.h"

namespace app {

namespace {
// Frames enough for a tap to land and its panel to open before the next tap.
constexpr double kTapSpacing = 0.1;
}  // namespace

int BoosterIndexOf(const std::string& name) {
  if (name == "sort") return 0;
  if (name == "shuffle") return 1;
  if (name == "vip") return 2;
  if (name == "autoplay") return 3;
  return -1;
}

bool BoosterPresses::TapObject(eng::GameObject* obj) {
  eng::UiSystem* ui = eng::UiSystem::Of(engine_);
  if (!obj || !ui || !obj->ActiveInHierarchy()) return false;
  auto* rt = obj->GetComponent<eng::RectTransform>();
  if (!rt) return false;
  eng::Rect r = rt->CanvasRect();
  engine_.Script().TapAt(ui->CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2}), engine_.Time());
  lastTap_ = engine_.Time();
  return true;
}

void BoosterPresses::BeforeFrame() {
  game::UIManager* ui = game::UIManager::Of(engine_);
  game::LevelManager* lm = game::LevelManager::Of(engine_);
  game::GameManager* gm = game::GameManager::Of(engine_);
  if (!ui || !lm || !gm) return;
  // lastTap_ starts at -1, so the first tap is not held back.
  if (lastTap_ >= 0 && engine_.Time() - lastTap_ < kTapSpacing) return;

  // The Auto-play panel is open on its buy view: pay, or take the free start.
  if (buyingAutoPlay_ && ui->pannelAutoPlay && ui->pannelAutoPlay->ActiveInHierarchy()) {
    auto* panel = ui->pannelAutoPlay->GetComponent<game::PannelAutoPlay>();
    // Cleared whichever way the panel looks, so each press of the button gets one purchase tap at
    // most.
    buyingAutoPlay_ = false;
    if (panel && panel->objBuy && panel->objBuy->ActiveInHierarchy()) {
      const bool coins = gm->valueCoin >= game::TuningOf(engine_).coinBuy;
      TapObject(panel->objBuy->Find(coins ? "BtnBuyCoin" : "BtnBuyFree"));
    }
    return;
  }

  if (autoPlayWhenPlayable_ && gm->dataLevel && lm->doneMoveFood && !gm->lockAllSnake) {
    autoPlayWhenPlayable_ = false;
    if (ui->btn_AutoPlay && ui->btn_AutoPlay->ActiveInHierarchy())
      pending_.push_back({3, engine_.Time()});
    else
      autoPlayUnavailable_ = true;
  }

  // Takes the first due press in queue order, not the earliest: with presses for 5 s and then 4 s
  // queued, a call at 6 s sends the 5 s one.
  auto due = std::find_if(pending_.begin(), pending_.end(),
                          [&](const BoosterPress& p) { return p.seconds <= engine_.Time(); });
  if (due == pending_.end()) return;
  const int booster = due->booster;
  pending_.erase(due);
  ++presses_;
  if (booster == 3) {
    if (TapObject(ui->btn_AutoPlay)) buyingAutoPlay_ = true;
  } else if (static_cast<size_t>(booster) < ui->btnBooster.size()) {
    TapObject(ui->btnBooster[static_cast<size_t>(booster)]);
  }
}

}  // namespace app

/*
 * Start launches a sequence that adds up frame times and turns them into the bar's fraction.
 */
#include "game/ui/Loading.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"

namespace game {

void Loading::Start() {
  StartSequence(Fill());
}

void Loading::SetFill(float fraction) {
  fill = fraction;
  if (imgFill) imgFill->fillAmount = fraction;
}

eng::Sequence Loading::Fill() {
  const float timeLoading = TuningOf(GetEngine()).timeLoading;
  float time = 0;
  SetFill(0);
  while (time < timeLoading) {
    time += GetEngine().DeltaTime();
    SetFill(std::min(1.0f, time / timeLoading));
    co_await eng::NextFrame();
  }
  // When timeLoading is zero or less the loop is skipped, and this line alone fills the bar.
  SetFill(1);
}

}  // namespace game

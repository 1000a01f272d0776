// SnakeManager: the snake's side of the boosters (the eligibility test, recolouring, the colour
// flicker of a shuffle) and the reveal of a question snake.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

namespace {
constexpr int kFlickerSteps = 4;
constexpr double kFlickerStepSeconds = 0.3;
}  // namespace

bool SnakeManager::SnakeCanUseBooster() const {
  return !stage.Sent() && !stage.Held();
}

void SnakeManager::LoadNewColor(SnakeColor color) {
  snakeColor = color;
  skinID = SkinIndexOf(color);
  ChangeSkin();
  for (BodySnakeManager* b : listBody)
    if (b) b->ChangeSkin(skinID);
}

void SnakeManager::Random_Color_BoosterShuffle() {
  StartSequence(Delay_RandomColor());
}

eng::Sequence SnakeManager::Delay_RandomColor() {
  // A random ordering of the game's colours: a stable sort by one key per entry.
  std::vector<std::pair<int, SnakeColor>> keyed;
  for (SnakeColor c : TuningOf(GetEngine()).listAllColor)
    keyed.emplace_back(GetEngine().Rng().Range(0, INT32_MAX), c);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  // The snake's own colour comes back if it stops being dealt to (sent off, parked) mid-flicker.
  const SnakeColor own = snakeColor;
  for (int i = 0; i < kFlickerSteps; ++i) {
    if (!SnakeCanUseBooster()) {
      LoadNewColor(own);
      co_return;
    }
    // A list shorter than the flicker starts over rather than reading past its end.
    if (!keyed.empty()) LoadNewColor(keyed[static_cast<size_t>(i) % keyed.size()].second);
    co_await eng::Seconds(kFlickerStepSeconds);
  }
}

void SnakeManager::Snake_DoneQuestion() {
  if (snakeType != SnakeType::Question) return;
  if (objQuestion) objQuestion->SetActive(false);
  if (objArrow) objArrow->SetActive(true);
  snakeType = SnakeType::Normal;
  stage.To(Stage::Resting);
  LoadNewColor(snakeColor);
}

}  // namespace game

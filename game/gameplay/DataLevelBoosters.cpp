// DataLevel: the level content's side of the boosters and the deferred checks.
//
// Index: Shuffle (UseBooster_Shuffle, Delay_BoosterShuffle) - deferred checks (CheckSnakeOutGara,
// CheckSnakeQuestionDone) - the Sort booster's board pick (GetSnake_BoosterSort_NoSnaske).
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/core/Engine.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GaraManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

namespace {

constexpr double kShuffleSeconds = 1.5;
constexpr double kDeferredCheckSeconds = 0.01;

// Entries reordered by one random key each (a stable sort, so equal keys keep their order).
void Permute(eng::Engine& engine, std::vector<SnakeColor>& list) {
  std::vector<std::pair<int, SnakeColor>> keyed;
  keyed.reserve(list.size());
  for (SnakeColor c : list) keyed.emplace_back(engine.Rng().Range(0, INT32_MAX), c);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

}  // namespace

// --- Shuffle -------------------------------------------------------------------------------------

void DataLevel::UseBooster_Shuffle() {
  eng::Component::StartSequence(Delay_BoosterShuffle());
}

eng::Sequence DataLevel::Delay_BoosterShuffle() {
  on_UseBooster_Shuffle = true;
  auto listOf = [this](int size) -> std::vector<SnakeColor>* {
    return size == 4    ? &snake_BoosterShuffle_4
           : size == 6  ? &snake_BoosterShuffle_6
           : size == 10 ? &snake_BoosterShuffle_10
                        : nullptr;
  };
  snake_BoosterShuffle_4.clear();
  snake_BoosterShuffle_6.clear();
  snake_BoosterShuffle_10.clear();
  // The snakes dealt to: only those that flicker now can be dealt a colour later, so a snake that
  // becomes eligible meanwhile (out of a garage, revealed) keeps its own colour.
  std::vector<std::pair<eng::Ref<SnakeManager>, SnakeColor>> dealt;
  for (SnakeManager* s : listSnake)
    if (s && s->SnakeCanUseBooster())
      if (auto* list = listOf(s->sumFood)) {
        list->push_back(s->snakeColor);
        dealt.emplace_back(eng::Ref<SnakeManager>(s), s->snakeColor);
      }
  Permute(GetEngine(), snake_BoosterShuffle_4);
  Permute(GetEngine(), snake_BoosterShuffle_6);
  Permute(GetEngine(), snake_BoosterShuffle_10);
  const SnakeColor color = levelManager ? levelManager->Get_Color_BoosterShuffle() : SnakeColor::NoColor;
  for (const auto& entry : dealt)
    if (SnakeManager* s = entry.first.Get()) s->Random_Color_BoosterShuffle();

  co_await eng::Seconds(kShuffleSeconds);

  // A snake that has left the board meanwhile (sent by the auto-play) gets its own colour back, and
  // that colour leaves its list, so the snakes still lying there share exactly what they had.
  std::vector<SnakeManager*> still;
  for (const auto& [ref, own] : dealt) {
    SnakeManager* s = ref.Get();
    if (!s) continue;
    if (s->SnakeCanUseBooster()) {
      still.push_back(s);
      continue;
    }
    if (s->snakeColor != own) s->LoadNewColor(own);
    std::vector<SnakeColor>& list = *listOf(s->sumFood);
    if (auto it = std::find(list.begin(), list.end(), own); it != list.end()) list.erase(it);
  }
  size_t next4 = 0, next6 = 0, next10 = 0;
  for (SnakeManager* s : still) {
    size_t& next = s->sumFood == 4 ? next4 : s->sumFood == 6 ? next6 : next10;
    const std::vector<SnakeColor>& list = *listOf(s->sumFood);
    if (next < list.size()) s->LoadNewColor(list[next++]);
  }

  // Make sure a snake that can leave now has the head food's colour: swap with the first snake of
  // that colour. Without a head food, a snake of its colour, or a free snake, the deal stands.
  if (color != SnakeColor::NoColor) {
    SnakeManager* withColor = nullptr;
    SnakeManager* free = nullptr;
    bool done = false;
    for (SnakeManager* s : listSnake) {
      if (!s || !s->SnakeCanUseBooster()) continue;
      const bool clear = !s->Check_Obstacle();
      if (s->snakeColor == color && clear) {
        done = true;
        break;
      }
      if (!withColor && s->snakeColor == color) withColor = s;
      if (!free && clear) free = s;
    }
    if (!done && withColor && free) {
      const SnakeColor b = free->snakeColor;
      withColor->LoadNewColor(b);
      free->LoadNewColor(color);
    }
  }
  on_UseBooster_Shuffle = false;
}

// --- Deferred checks -----------------------------------------------------------------------------

void DataLevel::CheckSnakeOutGara() {
  if (!listGara.empty()) eng::Component::StartSequence(Delay_CheckSnakeOutGara());
}

eng::Sequence DataLevel::Delay_CheckSnakeOutGara() {
  co_await eng::Seconds(kDeferredCheckSeconds);
  for (GaraManager* gara : listGara)
    if (gara && !gara->Check_Obstacle()) gara->SnakeOutGara();
}

void DataLevel::CheckSnakeQuestionDone() {
  if (!listSnakeQuestion.empty()) eng::Component::StartSequence(Delay_CheckSnakeQuestionDone());
}

eng::Sequence DataLevel::Delay_CheckSnakeQuestionDone() {
  co_await eng::Seconds(kDeferredCheckSeconds);
  for (SnakeManager* s : listSnakeQuestion)
    if (s && s->snakeType == SnakeType::Question && !s->Check_Obstacle()) s->Snake_DoneQuestion();
}

// --- The Sort booster's board pick -----------------------------------------------------------------

std::vector<SnakeManager*> DataLevel::GetSnake_BoosterSort_NoSnaske(int foodSort, SnakeColor colorStart) {
  // Snakes that can leave now. A snake still in its garage or still hidden cannot be tapped yet,
  // so the belt is not arranged for it.
  std::vector<SnakeManager*> candidates;
  for (SnakeManager* s : listSnake) {
    if (!s || s->stage.Sent() || s->stage.Held()) continue;
    if (!s->Check_Obstacle()) candidates.push_back(s);
  }
  std::vector<SnakeManager*> result;
  if (candidates.empty() || foodSort < 1) return result;

  auto firstNotOf = [&](SnakeColor c) -> int {
    for (size_t k = 0; k < candidates.size(); ++k)
      if (candidates[k]->snakeColor != c) return static_cast<int>(k);
    return -1;
  };
  int sum = 0;
  while (sum < foodSort && !candidates.empty()) {
    int r = GetEngine().Rng().Range(0, static_cast<int>(candidates.size()));
    int pick = r;
    if (result.empty()) {
      if (colorStart != SnakeColor::NoColor)
        if (int k = firstNotOf(colorStart); k >= 0) pick = k;
    } else {
      SnakeColor last = result.back()->snakeColor;
      if (candidates[static_cast<size_t>(r)]->snakeColor == last)
        if (int k = firstNotOf(last); k >= 0) pick = k;
    }
    SnakeManager* s = candidates[static_cast<size_t>(pick)];
    result.push_back(s);
    sum += s->sumFood - s->countFood;
    candidates.erase(candidates.begin() + pick);
  }
  return result;
}

}  // namespace game

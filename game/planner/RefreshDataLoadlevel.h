// The board's planner: plans each level's food sequence from the solution order (turns of three
// snakes, foods shuffled within a turn), and runs the auto-play.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/FoodManager.h"

namespace game {

class GameManager;
class LevelManager;
class SnakeManager;

class RefreshDataLoadlevel : public eng::Component {
 public:
  GameManager* gameManager = nullptr;
  LevelManager* levelManager = nullptr;

  std::vector<SnakeManager*>* Lst_CoilRushs_Succes = nullptr;  // the level content's own list
  std::vector<std::vector<SnakeManager*>> Lst_Lst_Turn;
  std::vector<std::vector<PlannedFood>> Lst_Lst_FoodManager;
  std::vector<PlannedFood> Lst_FoodManager_GamePlay;

  /// Plans the foods for this solution order (the very list, not a copy).
  void LoadData(std::vector<SnakeManager*>& CoilRushs_Succes);
  /// Re-shuffles every group and appends them all again.
  void RefreshData();
  /// Starts the auto-play unless it has been started since the last LoadData: every 2 s, while the
  /// game is not paused, the front snake of the solution order is sent to the first usable slot
  /// when it takes a tap and its way is clear, and leaves the list. Entries of snakes already on
  /// their way, parked, full or gone are dropped, so a snake sent by hand never stalls it.
  void AiAutoPlay();
  bool AutoPlaying() const { return autoPlay; }

 private:
  static constexpr int count_slot_free = 3;
  bool autoPlay = false;
  std::vector<PlannedFood> Shuffled(const std::vector<PlannedFood>& group);
  eng::Sequence Delay_AutoPlay();
};

}  // namespace game

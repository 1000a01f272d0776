// The content of one level scene: its snakes, the order in which it can be solved, its question
// snakes, garages and conveyors. At creation it registers with the board, deals fresh colours to
// the level's colour groups and fits the camera; just before its first frame it starts the level.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/Types.h"

namespace game {

class BangChuyenManager;
class GaraManager;
class GameManager;
class LevelManager;
class SnakeManager;

// Plain level records.
struct ColorChange {
  SnakeColor colorOld = SnakeColor::NoColor;
  SnakeColor colorNew = SnakeColor::NoColor;
};
struct FoodColor {
  SnakeColor color = SnakeColor::Red;
  int value = 0;
};
struct DataFoodColor {
  std::vector<FoodColor> data;
  int sumFood() const {
    int s = 0;
    for (const auto& f : data) s += f.value;
    return s;
  }
};
struct DataPos {
  std::vector<eng::Vec3> posIns;
  std::vector<eng::Vec3> angleIns;
};
struct PosSnake {
  std::vector<DataPos> posSnake;
};
struct PointMove {
  std::vector<eng::GameObject*> listPoint;
};

class DataLevel : public eng::Component {
 public:
  // --- Set in the level ---------------------------------------------------------------------------
  std::vector<SnakeManager*> listSnake;
  std::vector<SnakeManager*> Lst_CoilRushs_Succes;
  std::vector<SnakeManager*> listSnakeQuestion;
  std::vector<GaraManager*> listGara;
  std::vector<BangChuyenManager*> listBangChuyen;
  eng::GameObject* parentFood = nullptr;
  bool changeSizeCam = false;
  float sizeCamNew = 10;
  float deltaX = 0;
  /// The level file this scene was built from (for the makers' debug read-out).
  std::string levelFileName;
  DataFoodColor dataFoodColor;
  std::vector<SnakeColor> listDataFood;

  // --- Run time -------------------------------------------------------------------------------------
  GameManager* gameManager = nullptr;
  LevelManager* levelManager = nullptr;
  std::vector<SnakeColor> listColorRandom;  // the level may store entries here; they stay in front
  std::vector<ColorChange> listColorChange;
  std::vector<SnakeManager*> listSnake_Red, listSnake_Yellow, listSnake_Green, listSnake_Blue,
      listSnake_Violet, listSnake_Gray, listSnake_Pink, listSnake_Orange, listSnake_Black, listSnake_Sky;
  std::vector<SnakeColor> snake_BoosterShuffle_4, snake_BoosterShuffle_6, snake_BoosterShuffle_10;
  bool on_UseBooster_Shuffle = false;

  bool DoneLevel() const;

  // --- Boosters and deferred checks (DataLevelBoosters.cpp) ---------------------------------------
  /// Starts a shuffle: 1.5 s of flicker, then the colours of the snakes still lying on the board
  /// are dealt out again within each size, and one snake free to leave gets the head food's colour.
  void UseBooster_Shuffle();
  /// 0.01 s from now, every garage whose doorway is clear lets its next snake out.
  void CheckSnakeOutGara();
  /// 0.01 s from now, every question snake whose way out is clear shows its colour.
  void CheckSnakeQuestionDone();
  /// Board snakes that can leave now, picked at random (neighbours differ in colour where they can,
  /// the first differs from `colorStart`) until they can eat `foodSort` foods between them.
  std::vector<SnakeManager*> GetSnake_BoosterSort_NoSnaske(int foodSort, SnakeColor colorStart);

  void Awake() override;
  void Start() override;
  ~DataLevel() override;

  /// The colour list of a level colour (Red..Sky), or null for NoColor.
  std::vector<SnakeManager*>* ListOfColor(SnakeColor c);

 private:
  void LoadNewColorSnake();
  void LoadLevel();
  eng::Sequence StartSequence();
  eng::Sequence Delay_BoosterShuffle();
  eng::Sequence Delay_CheckSnakeOutGara();
  eng::Sequence Delay_CheckSnakeQuestionDone();
  bool colorPoolExhausted_ = false;  // the warning about too few colours is written once
};

}  // namespace game

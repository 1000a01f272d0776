// The board singleton: camera fit, walls, parking slots, the food belt and the feeding dispatch,
// the win and loss decisions, and the board side of the boosters.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/Types.h"

namespace eng {
class Animator;
class Camera;
class TextRenderer;
}  // namespace eng

namespace game {

class DataLevel;
class FoodManager;
class GameManager;
class ParkManager;
class RefreshDataLoadlevel;
class SnakeManager;
class WallController;
struct Tuning;

class LevelManager : public eng::Component {
 public:
  /// The LevelManager of the game `engine` runs (its services publish it when it is created), or null.
  static LevelManager* Of(eng::Engine& engine);

  // --- Set in the boot scene (its values: the game's tuning record, Tune()) -------------------
  RefreshDataLoadlevel* refresData = nullptr;
  GameManager* gameManager = nullptr;
  eng::Camera* mainCam = nullptr;
  WallController* wallTop = nullptr;
  WallController* wallBottom = nullptr;
  eng::GameObject* wallLeft = nullptr;
  eng::GameObject* wallRight = nullptr;
  std::vector<ParkManager*> listPark;
  /// The top wall, the slots and the belt stand under this object: on screens taller than 9:16 it
  /// moves up so the slots stay as close under the screen's top as at 9:16, and the board between
  /// the top wall and the booster bar grows (BoardTopShift). The floor grows up with it.
  eng::GameObject* boardTop = nullptr;
  eng::GameObject* boardFloor = nullptr;
  /// The lowest a parked snake's piece may reach (world y): just above the food belt, so no
  /// parked body hides the foods.
  float parkFloorY = -1e9f;
  eng::GameObject* tut_ParkVip = nullptr;
  // Food belt.
  std::string prefabFood = "Food";
  eng::GameObject* posInsFood = nullptr;
  std::vector<eng::GameObject*> posFoodMove;
  eng::TextRenderer* txtSumFood = nullptr;
  eng::Animator* animBangChuyen = nullptr;
  eng::ObjectRef parentFood;  // handed over by the level content

  // --- Run time ---------------------------------------------------------------------------------
  /// How far boardTop stands above its place in the boot scene (world units, 0 at 9:16).
  float topShift = 0;
  bool onDone = false;
  /// Set by the win test only (a loss sets onDone too): the win display opens on this.
  bool levelWon = false;
  /// The win display has run for this level: later departures do not play it again.
  bool winShown = false;
  std::vector<SnakeManager*> listSnake;
  bool useVipPark = false;
  int indexParkContinue = -1;
  // Belt.
  std::vector<FoodManager*> listFood;
  std::vector<eng::Vec3> posMove;
  int sumFood = 0;
  bool onMoveBangChuyen_Food = false;
  bool doneMoveFood = false;
  int countFoodNew = 0;
  eng::Vec3 posInsFoodNew{};
  // Boosters.
  std::vector<SnakeManager*> snakeSort;
  bool on_UseBooster_Sort = false;
  bool on_UseBooster_AutoPlay = false;

  // --- Board and slots ---------------------------------------------------------------------------
  /// The game's tuning record (see game/core/Tuning.h).
  const Tuning& Tune() const;
  void ChangeSizeCam(float minsize);
  void LoadLevel(float deltaX);
  /// The screen changed size: the camera fit (with the size the level asked for), the screen
  /// anchors and the walls are redone for the new screen, exactly as a level start at that size
  /// lays them. Update() calls it on the first frame the screen's size differs from the last fit.
  void RefitScreen();
  /// How far the board's top must move up for the current camera and screen: the slots' top keeps
  /// the distance from the screen's top (in interface pixels) that it has at 9:16 with the boot
  /// view size; never down, 0 at 9:16.
  float BoardTopShift() const;
  /// Moves boardTop to `shift` above its boot place, and with it what rides on it: snakes parked
  /// in the slots, the belt's foods, the park floor; the floor grows to meet the top wall.
  void ShiftBoardTop(float shift);
  int Get_IndexPark_Use() const;
  void ParkUsed(int a);
  void Unlock_Park_Normal(int index);
  int Get_IndexPark_Unlock();
  void Unlock_Park_Continue();
  void CheckWin();
  void OnWin();
  void OnLose();
  eng::Sequence Delay_Show_Win();
  eng::Sequence Delay_Lose();

  // --- Food belt --------------------------------------------------------------------------------
  void LoadPosFoodMove(float deltaX);
  void LoadDataFoodStart();
  void OnOffFoodMove(bool move);
  eng::Sequence Check_EatFood();
  void EatFood();
  void LoadDataFoodNew();

  // --- Boosters (board side) ---------------------------------------------------------------------
  /// The Sort booster: recolours up to maxFoodSort foods at the head of the belt into one block per
  /// snake that will eat them, the slot snakes first, then board snakes free to leave.
  void UseBooster_Sort();
  void Get_Snake_BoosterSort();
  void SortFoodColorSnake(bool canEat, int foodSort);
  /// The colour of the food at the head of the belt, NoColor when the belt is empty.
  SnakeColor Get_Color_BoosterShuffle() const;
  void UseBooster_VipSlot();
  void UseBooster_AutoPlay();
  void Pause_Booster_AutoPlay();
  void Count_Slot_CanUse();

  // --- Hooks --------------------------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  ~LevelManager() override;

  /// Convenience: the level content of the current level (through the game flow), or null.
  DataLevel* Content() const;

 private:
  GameManager* GM() const;
  /// The slot of that index; asserts (and gives null) when it is outside listPark.
  ParkManager* Park(int index) const;
  void ShowSumFood();
  /// The size the last camera fit was asked for (0: none yet), and the screen it fitted.
  float camSizeAsked_ = 0;
  eng::Vec3 floorAt_{}, floorSize_{};  // the floor's boot place and size (size.z: tiles along y)
  bool floorKnown_ = false;
  int fittedWidth_ = 0, fittedHeight_ = 0;
  /// The next level is loading: the level on screen is being left.
  bool LeavingLevel() const;
  /// A food from the pool at `position` under parentFood, coloured, drawn at `order`, on the path.
  FoodManager* SpawnFood(eng::Vec3 position, SnakeColor color, int order);
  /// The first slot snake that can take a food of `color` now (exists, not done, not full, arrived).
  SnakeManager* FindEater(SnakeColor color) const;
};

}  // namespace game

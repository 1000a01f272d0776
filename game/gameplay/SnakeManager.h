// One snake, head to tail: assembly and skins, the tap test and obstacle check, the slide to a
// wall and the trip to a slot (or the bounce-back), eating and departure.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/SnakeStage.h"
#include "game/gameplay/Types.h"

namespace eng {
class Animator;
class Collider;
class SpriteRenderer;
}  // namespace eng

namespace game {

class BodySnakeManager;
class GameManager;
class ParkManager;
class WallController;

class SnakeManager : public eng::Component {
 public:
  // --- Read every frame by the snake, its size badge and the bot, so kept together next to the
  // component's own fields (a big board has a hundred snakes resting) --------------------------------
  // Set in the level / template.
  SnakeType snakeType = SnakeType::Normal;
  int sumFood = 4;
  int bodyStart = 1;
  /// The level file's id of this snake (for tests, tools and the solution order).
  int id = 0;
  // Run time.
  /// Where the snake is in its life (resting, sliding, travelling, parked, full, leaving, gone,
  /// and the garage, question and conveyor stages), and the moves between them.
  SnakeStage stage;
  /// The head steers itself toward posStart (a slide), or its segments follow it out.
  bool onMove = false;
  bool canClick = true;
  bool colWallMove = false;
  bool exportData = false;
  /// How many of its segments have onMove set (kept by BodySnakeManager::SetOnMove).
  int movingBodies = 0;
  float delta_X_Body = 0;
  std::vector<BodySnakeManager*> listBody;

  // --- Set in the level / template ---------------------------------------------------------------
  SnakeColor snakeColor = SnakeColor::Red;
  eng::Collider* boxBody = nullptr;
  eng::GameObject* objArrow = nullptr;
  eng::GameObject* objQuestion = nullptr;
  eng::GameObject* posRaycast1 = nullptr;
  eng::GameObject* posRaycast2 = nullptr;
  eng::SpriteRenderer* head2D = nullptr;
  eng::Animator* animHead = nullptr;
  eng::Animator* animLuoi = nullptr;
  eng::GameObject* parentBody = nullptr;
  eng::GameObject* headPart = nullptr;
  eng::GameObject* posStart = nullptr;
  eng::Vec3 posOutGara{};

  // --- Run time ------------------------------------------------------------------------------------
  GameManager* gameManager = nullptr;
  int countFood = 0;
  int countFoodMove = 0;
  // The stage under the game's own names.
  /// It has a slot of its own: on its way, parked, full, leaving or gone.
  bool goPark() const { return stage.goPark(); }
  /// It has reached its slot.
  bool doneMovePark() const { return stage.doneMovePark(); }
  /// It has counted its fill of food.
  bool fullFood() const { return stage.fullFood(); }
  /// It has left the level.
  bool onDone() const { return stage.onDone(); }
  /// It is on its way back after a bounce. A nudge from a snake that bounces off it in turn would
  /// kill that return and leave the head where it stopped, away from its body.
  bool onMoveReset() const { return stage.onMoveReset(); }
  /// A tap would send it now: its stage takes taps, it is not moving and nothing locks it.
  bool TakesTap() const { return stage.AcceptsTap() && canClick && !onMove; }
  int indexParkUse = -1;
  int skinID = 0;
  float x_BodyStart = 0;
  eng::GameObject* bodyPartsHolder = nullptr;
  eng::Vec3 myDirection{};
  float speedMove = 0, speedDayChuyen = 0, speedRotate = 0;
  std::vector<eng::Vec3> listPosMove;
  float timeColObstacle = 0;
  eng::Vec3 posOld{}, angleOld{};
  SnakeType typeOld = SnakeType::Normal;
  eng::Vec3 direcCol{};
  bool onOutGara = false, doneOutGara = false;
  eng::GameObject* posLoopBangChuyen = nullptr;
  /// This snake set the tap lock (and, for a conveyor snake, stopped the conveyor) when it started
  /// a blocked move; whichever way that move ends gives them back.
  bool holdsTapLock = false;

  // --- Assembly and skins (created / first frame) ----------------------------------------------------
  void CreateSnake();
  void LoadPosBody(bool done, SnakeType typeCheck);
  void AddBodypart(int amount);
  eng::Sequence AddBodypartCo(int amount);
  void AddBodypartMain(int i);
  void ChangeSkin();
  int GetRandomSkinID() const;
  eng::Sequence Delay_AnimLuoi();
  std::vector<eng::Vec3> ExportPos() const;
  std::vector<eng::Vec3> ExportAngle() const;

  // --- Tap test and obstacle check ---------------------------------------------------------------------
  void Check_Snake_Move();
  bool Check_Obstacle();
  void SnakeStartMove(bool colObstacle);
  void SnakeCol(eng::Vec3 direc, float time);

  // --- Travel to a slot --------------------------------------------------------------------------------
  void MoveBot();
  void OnOffMove(bool onOff);
  /// A parked body must not hang over the food belt: closes up the layout points of a body too
  /// long for its slot, so that its last piece stays above LevelManager::parkFloorY. Called on
  /// arrival, just before the pieces are laid on their points (a body that fits is left as it is).
  void FitBodyToSlot();
  void StartMove(WallController* wallCol);
  void SnakeMoveReset(eng::Collider* other);

  // --- Eating and departure ----------------------------------------------------------------------------
  eng::Sequence Check_EatFood();
  void EatFood();
  int Get_FoodLoss() const { return sumFood - countFood; }
  void SnakeFullFood();
  void SnakeOutDone(int index);

  // --- Boosters and the question reveal (SnakeBoosters.cpp) --------------------------------------
  /// Still lying on the board: not travelling, parked, full or gone, and neither a garage nor an
  /// unrevealed question snake. The Shuffle deals colours to such snakes only.
  bool SnakeCanUseBooster() const;
  /// Gives the snake `color` and shows its skin on the head and every segment.
  void LoadNewColor(SnakeColor color);
  /// Starts the colour flicker of a shuffle on this snake.
  void Random_Color_BoosterShuffle();
  /// Four random colours of the game's list, 0.3 s each (1.2 s in all); sets snakeColor itself.
  eng::Sequence Delay_RandomColor();
  /// A question snake shows its colour and arrow and becomes a Normal snake; others ignore it.
  void Snake_DoneQuestion();

  // --- Garage release ---------------------------------------------------------------------------------
  /// Comes out of the garage: slides to posOutGara in bodyStart x 0.125 s while growing from a
  /// tenth of its size, then becomes a Normal snake. Once only.
  void SnakeOutGara();

  // --- Hooks --------------------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;
  ~SnakeManager() override;

 private:
  /// Head then segments 0..sumFood-1, each read with `read` (positions or angles).
  std::vector<eng::Vec3> ExportWith(eng::Vec3 (*read)(const eng::GameObject&)) const;
  // --- Taking a slot and the routes (SnakeRoute.cpp) ------------------------------------------
  /// Takes slot `index` and sets off for it: the tutorial moves on, the slot and the board's list
  /// of travelling snakes take it, the way back for a bounce is kept, the slide starts, and the
  /// garages and question snakes look again. A tap (SnakeStartMove) and the auto-play
  /// (SnakeOutDone) both come here.
  void GoToSlot(int index);
  /// The slot is this snake's: it moves on to `next` (sliding, or travelling for the VIP flight)
  /// and takes no tap.
  void TakeSlot(int index, Stage next);
  void VipSlotMove();
  /// The VIP flight: grow, hold and shrink back, then parked (VipPulse); turn, then fly to the
  /// slot and lay the body on its points (VipFlight).
  eng::Sequence VipPulse(float scale);
  eng::Sequence VipFlight(eng::Vec3 angleDone, eng::Vec3 slotPos);
  /// Along listPosMove into the slot in `duration`, then parked and eating.
  eng::Sequence RouteToSlot(float duration);
  /// Fits the body to the slot and lays every segment on its layout point (turning the pictures
  /// a quarter for the VIP flight's upright body).
  void LayBodyInSlot(bool turnPictures);
  /// The head's slide back to where it was tapped after a bounce; then it takes taps again.
  eng::Sequence SlideBack();
  /// Moves `obj` out by `direc` and back, `time` each way; the head takes taps again after.
  eng::Sequence Nudge(eng::GameObject* obj, eng::Vec3 direc, float time, bool head);
  // --- Departure and the garage release (SnakeDeparture.cpp) ------------------------------------
  /// Along listPosMove out of the slot in `duration`, then gone.
  eng::Sequence LeaveBoard(float duration);
  eng::Sequence SlideOutOfGara(float t);
  eng::Sequence GrowOutOfGara(float t);
  void SnapBodyOutOfGara();
  /// Nearest collider on the tuning's `snakeLayer` along `dir` from `origin`, looking past this snake's own
  /// collider, or null.
  eng::Collider* RayCastPastSelf(eng::Vec3 origin, eng::Vec3 dir) const;
  /// The snake's facing: its local +x in world space, normalised (zero when degenerate).
  eng::Vec3 Facing() const;
  /// Layout point i (a child of parentBody), or null.
  eng::GameObject* LayoutPoint(int i) const;
  /// Whether a contact with `other` is out of play because either side is on its route layer.
  bool OnRoute(const eng::Collider* other) const;
  /// Gives back the tap lock and the conveyor if this snake holds them.
  void ReleaseTapLock();
  /// The board's slot of that index, or null.
  ParkManager* Park(int index) const;
};

}  // namespace game

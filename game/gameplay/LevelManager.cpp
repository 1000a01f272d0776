// The board singleton.
//
// Index:
//   1. Creation and camera fit      Awake, ChangeSizeCam, Update, RefitScreen
//   2. Board set-up                 LoadLevel, LoadPosFoodMove
//   3. Slots                        Get_IndexPark_Use, ParkUsed, Unlock_Park_Normal,
//                                   Get_IndexPark_Unlock, Unlock_Park_Continue
//   4. Win and loss                 CheckWin, OnWin, Delay_Show_Win, OnLose, Delay_Lose
//   5. Food belt                    LoadDataFoodStart, SpawnFood, OnOffFoodMove, FixedUpdate,
//                                   LoadDataFoodNew
//   6. Feeding dispatch             Check_EatFood, EatFood
//   7. Boosters (board side)        Get_Snake_BoosterSort, UseBooster_VipSlot, UseBooster_AutoPlay,
//                                   Pause_Booster_AutoPlay, Count_Slot_CanUse
//      (the Sort itself and the Shuffle's head colour: LevelManagerBoosters.cpp)
#include "game/gameplay/LevelManager.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/core/ScreenShapes.h"
#include "game/core/Tuning.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/WallController.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/UIManager.h"

namespace game {

LevelManager* LevelManager::Of(eng::Engine& engine) {
  GameServices* services = GameServices::Find(engine);
  return services ? services->levelManager : nullptr;
}

const Tuning& LevelManager::Tune() const {
  return TuningOf(GetEngine());
}

namespace {
// Aspect ratio (width / height) the boards are laid out for: 9:16.
constexpr float kDesignAspect = kWidestAspect;
// Draw orders of the VIP slot's label: above the board while the slot waits for a snake, back
// under the board's pieces once a snake took it.
constexpr int kVipLabelOrderWaiting = 1200;
constexpr int kVipLabelOrderUsed = -31;

void SetLabelOrder(ParkManager* park, int order) {
  if (!park || !park->namePark) return;
  if (auto* sr = park->namePark->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = order;
}
}  // namespace

GameManager* LevelManager::GM() const {
  return gameManager ? gameManager : GameManager::Of(GetEngine());
}

DataLevel* LevelManager::Content() const {
  GameManager* gm = GM();
  return gm ? gm->dataLevel : nullptr;
}

ParkManager* LevelManager::Park(int index) const {
  assert(index >= 0 && static_cast<size_t>(index) < listPark.size() && "slot index out of range");
  if (index < 0 || static_cast<size_t>(index) >= listPark.size()) return nullptr;
  return listPark[static_cast<size_t>(index)];
}

bool LevelManager::LeavingLevel() const {
  GameManager* gm = GM();
  return gm && gm->LoadingLevel();
}

void LevelManager::ShowSumFood() {
  if (txtSumFood) txtSumFood->text = std::to_string(sumFood);
}

// --- 1. Creation and camera fit ------------------------------------------------------------------

void LevelManager::Awake() {
  if (GameServices* services = GameServices::Find(GetEngine())) services->levelManager = this;
  GetEngine().DontDestroyOnLoad(gameObject());
  if (mainCam) mainCam->clearColor = Tune().backGroundColor;
}

LevelManager::~LevelManager() {
  if (GameServices* services = GameServices::Find(GetEngine()); services && services->levelManager == this)
    services->levelManager = nullptr;
}

void LevelManager::ChangeSizeCam(float minsize) {
  camSizeAsked_ = minsize;
  fittedWidth_ = GetEngine().ScreenWidth();
  fittedHeight_ = GetEngine().ScreenHeight();
  float aspect =
      static_cast<float>(GetEngine().ScreenWidth()) / static_cast<float>(GetEngine().ScreenHeight());
  float size = minsize;
  if (aspect < kDesignAspect) {
    // Narrower than 9:16: widen the view so the board keeps its width, up to maxSizeCam.
    size = minsize * kDesignAspect / aspect;
    if (size < minsize)
      size = minsize;
    else if (size > Tune().maxSizeCam)
      size = Tune().maxSizeCam;
  }
  if (mainCam) mainCam->orthographicSize = size;
}

void LevelManager::Update() {
  if (camSizeAsked_ > 0 &&
      (GetEngine().ScreenWidth() != fittedWidth_ || GetEngine().ScreenHeight() != fittedHeight_))
    RefitScreen();
}

void LevelManager::RefitScreen() {
  if (camSizeAsked_ > 0) ChangeSizeCam(camSizeAsked_);
  // The walls and the anchors follow the screen's edges (a level not yet set up gets them at its
  // own set-up, from the same fit).
  if (DataLevel* level = Content()) LoadPosFoodMove(level->deltaX);
}

float LevelManager::BoardTopShift() const {
  eng::UiSystem* ui = eng::UiSystem::Of(GetEngine());
  if (!mainCam || !ui || !boardTop) return 0;
  const Tuning& t = Tune();
  // At 9:16 with the boot view size the slots' top is (minSizeCam - slotTop) below the view's top:
  // that many interface pixels of the reference canvas.
  const float gap = (t.minSizeCam - t.slotTop) / (2 * t.minSizeCam) * eng::kCanvasHeight;
  const float pixelY = ui->CanvasToWindow({0, ui->VisibleCanvas().y + gap}).y;
  const float shift = mainCam->ScreenToWorld({0, pixelY}, 10).y - t.slotTop;
  // Float noise at 9:16 is no move.
  return shift > 1e-3f ? shift : 0.0f;
}

void LevelManager::ShiftBoardTop(float shift) {
  if (!boardTop) return;
  if (boardFloor && !floorKnown_) {
    floorKnown_ = true;
    floorAt_ = boardFloor->LocalPosition();
    if (auto* r = boardFloor->GetComponent<eng::SpriteRenderer>())
      floorSize_ = {r->size.x, r->size.y, r->tiles.y};
  }
  const float delta = shift - topShift;
  if (delta == 0) return;
  topShift = shift;
  const eng::Vec3 at = boardTop->LocalPosition();
  boardTop->SetLocalPosition({at.x, shift, at.z});
  parkFloorY += delta;
  // The floor keeps its bottom and reaches up to the top wall.
  if (boardFloor && floorSize_.y > 0)
    if (auto* r = boardFloor->GetComponent<eng::SpriteRenderer>()) {
      boardFloor->SetLocalPosition({floorAt_.x, floorAt_.y + shift / 2, floorAt_.z});
      r->size.y = floorSize_.y + shift;
      r->tiles.y = floorSize_.z * r->size.y / floorSize_.y;
    }
  // A live resize: what sits on the slots and the belt moves with them.
  const eng::Vec3 up{0, delta, 0};
  for (SnakeManager* s : listSnake) {
    if (!s || !s->stage.Parked() || s->stage.Done()) continue;
    eng::GameObject* root = s->gameObject();
    root->SetPosition(root->Position() + up);
    if (eng::GameObject* holder = s->bodyPartsHolder; holder && holder->Parent() != root)
      holder->SetPosition(holder->Position() + up);
  }
  for (FoodManager* f : listFood)
    if (f) f->gameObject()->SetPosition(f->gameObject()->Position() + up);
  posInsFoodNew = posInsFoodNew + up;
}

// --- 2. Board set-up -----------------------------------------------------------------------------

void LevelManager::LoadLevel(float deltaX) {
  // A pass or a result display still waiting from the previous level must not act on this one.
  StopAllSequences();

  countFoodNew = 0;
  doneMoveFood = false;
  onDone = false;
  levelWon = false;
  winShown = false;
  if (tut_ParkVip) tut_ParkVip->SetActive(false);

  for (size_t i = 0; i < listPark.size(); ++i)
    if (listPark[i]) listPark[i]->LoadData(i >= 1 && i <= 4);

  sumFood = 0;
  ShowSumFood();

  useVipPark = false;
  onMoveBangChuyen_Food = false;
  on_UseBooster_Sort = false;
  on_UseBooster_AutoPlay = false;

  listFood.clear();
  listSnake.clear();

  LoadPosFoodMove(deltaX);
}

void LevelManager::LoadPosFoodMove(float deltaX) {
  // The board's top stands under the screen's top bar, whatever the screen's height.
  ShiftBoardTop(BoardTopShift());
  // The walls stand on the screen's edges; without an interface there are no anchors and the walls
  // stay where the scene put them.
  if (UIManager* ui = UIManager::Of(GetEngine())) {
    ui->RefreshScreenAnchors();
    if (wallBottom && ui->posBottom)
      wallBottom->gameObject()->SetPosition({0, ui->posBottom->Position().y, 0});
    if (wallLeft && ui->posLeft) wallLeft->SetPosition({ui->posLeft->Position().x - deltaX, 0, 0});
    if (wallRight && ui->posRight) wallRight->SetPosition({ui->posRight->Position().x + deltaX, 0, 0});
  }

  // Corner points of the top and bottom walls, in their wall's own coordinates.
  float leftX = wallLeft ? wallLeft->Position().x : 0.0f;
  float rightX = wallRight ? wallRight->Position().x : 0.0f;
  for (WallController* wall : {wallTop, wallBottom}) {
    if (!wall) continue;
    if (wall->posMove.size() > 0 && wall->posMove[0]) wall->posMove[0]->SetLocalPosition({leftX, 0, 0});
    if (wall->posMove.size() > 1 && wall->posMove[1]) wall->posMove[1]->SetLocalPosition({rightX, 0, 0});
  }

  // The food path is read only now, so points that sit on the walls follow them.
  posMove.clear();
  for (eng::GameObject* p : posFoodMove)
    if (p) posMove.push_back(p->Position());
}

// --- 3. Slots ------------------------------------------------------------------------------------

int LevelManager::Get_IndexPark_Use() const {
  if (onDone) return -1;
  for (size_t i = 0; i < listPark.size(); ++i)
    if (listPark[i] && listPark[i]->canUse) return static_cast<int>(i);
  return -1;
}

void LevelManager::ParkUsed(int a) {
  ParkManager* park = Park(a);
  if (!park) return;
  park->canUse = false;
  if (a == 0) {
    SetLabelOrder(park, kVipLabelOrderUsed);
    if (tut_ParkVip) tut_ParkVip->SetActive(false);
  }
}

void LevelManager::Unlock_Park_Normal(int index) {
  if (ParkManager* park = Park(index)) park->UnlockPark();
}

int LevelManager::Get_IndexPark_Unlock() {
  indexParkContinue = -1;
  for (size_t i = 5; i < listPark.size(); ++i) {
    if (listPark[i] && !listPark[i]->unlocked) {
      indexParkContinue = static_cast<int>(i);
      return indexParkContinue;
    }
  }
  return -1;
}

void LevelManager::Unlock_Park_Continue() {
  if (indexParkContinue == -1) return;
  if (ParkManager* park = Park(indexParkContinue)) park->UnlockPark();
}

// --- 4. Win and loss -----------------------------------------------------------------------------

void LevelManager::CheckWin() {
  if (onDone) return;
  if (Tune().levelEatFood && !listFood.empty()) return;
  DataLevel* content = Content();
  if (!content || !content->DoneLevel()) return;
  // The level number advances and is stored now; the panel comes after the last departure.
  if (GameManager* gm = GM()) gm->SaveLevel();
  onDone = true;
  levelWon = true;
}

void LevelManager::OnWin() {
  StartSequence(Delay_Show_Win());
}

eng::Sequence LevelManager::Delay_Show_Win() {
  // Every snake's departure asks for the display; it runs once per won level (a second run would
  // replay the fanfare and report the level complete again), never after a loss (which also sets
  // onDone), and not once the next level is loading.
  if (!levelWon || winShown || LeavingLevel()) co_return;
  winShown = true;
  if (animBangChuyen) animBangChuyen->SetEnabled(false);
  onMoveBangChuyen_Food = false;
  if (AudioManager* audio = AudioManager::Of(GetEngine())) audio->PlaySound_Effect(audio->sound_Win);
  co_await eng::Seconds(1);
  if (LeavingLevel()) co_return;
  if (UIManager::Of(GetEngine())) UIManager::Of(GetEngine())->ShowWin();
}

void LevelManager::OnLose() {
  if (onDone) return;
  StartSequence(Delay_Lose());
  onDone = true;
}

eng::Sequence LevelManager::Delay_Lose() {
  co_await eng::Seconds(1);
  if (LeavingLevel()) co_return;  // a level jump came first: no lose panel over the next level
  if (UIManager::Of(GetEngine())) UIManager::Of(GetEngine())->ShowLose();
}

// --- 5. Food belt --------------------------------------------------------------------------------

FoodManager* LevelManager::SpawnFood(eng::Vec3 position, SnakeColor color, int order) {
  eng::GameObject* obj = GetEngine().Pool().Spawn(prefabFood, position, eng::Quat{}, parentFood.Get());
  if (!obj) return nullptr;
  auto* food = obj->GetComponent<FoodManager>();
  if (!food) {
    GetEngine().Pool().Despawn(obj);
    return nullptr;
  }
  food->levelManager = this;
  food->gameManager = GM();
  food->tuning = &Tune();
  food->LoadDataColor(color, order);
  food->LoadPosFl(&posMove);
  return food;
}

void LevelManager::LoadDataFoodStart() {
  const std::vector<PlannedFood>* plan = nullptr;
  if (refresData) {
    static std::vector<SnakeManager*> noSnakes;
    DataLevel* content = Content();
    refresData->LoadData(content ? content->Lst_CoilRushs_Succes : noSnakes);
    plan = &refresData->Lst_FoodManager_GamePlay;
  }
  int n = plan ? static_cast<int>(plan->size()) : 0;

  sumFood = n;
  ShowSumFood();

  eng::Vec3 start = posInsFood ? posInsFood->Position() : eng::Vec3{};
  for (int k = 0; k < n; ++k) {
    FoodManager* food = SpawnFood(start + Tune().deltaDis * static_cast<float>(k),
                                  (*plan)[static_cast<size_t>(k)].foodColor, n - k);
    if (food) listFood.push_back(food);
  }

  OnOffFoodMove(true);
}

void LevelManager::OnOffFoodMove(bool move) {
  GameManager* gm = GM();
  if (!move && !doneMoveFood) doneMoveFood = true;
  // The first stop of the belt ends the tap lock of the level start.
  if (gm && !gm->startGame) gm->lockAllSnake = false;
  if (!move && !on_UseBooster_AutoPlay && gm) gm->Show_Tut();
  onMoveBangChuyen_Food = move;
  if (animBangChuyen) animBangChuyen->SetEnabled(move);
}

void LevelManager::FixedUpdate() {
  if (listFood.empty() || !onMoveBangChuyen_Food) return;
  // Front first: the moment one food reaches the end the belt stops and the foods behind wait.
  FoodManager::StepBelt(listFood, onMoveBangChuyen_Food, eng::Engine::kFixedStep);
}

void LevelManager::LoadDataFoodNew() {
  if (!refresData) return;
  const auto& plan = refresData->Lst_FoodManager_GamePlay;
  int i = Tune().foodStart + countFoodNew;
  if (i < 0 || i >= static_cast<int>(plan.size())) return;
  if (listFood.empty() || !listFood.back()) return;  // the new food goes behind the last one
  posInsFoodNew = listFood.back()->gameObject()->Position() + Tune().deltaDis;
  FoodManager* food =
      SpawnFood(posInsFoodNew, plan[static_cast<size_t>(i)].foodColor, static_cast<int>(plan.size()) - i);
  if (!food) return;
  listFood.push_back(food);
  ++countFoodNew;
}

// --- 6. Feeding dispatch -------------------------------------------------------------------------

SnakeManager* LevelManager::FindEater(SnakeColor color) const {
  for (SnakeManager* s : listSnake)
    if (s && s->snakeColor == color && s->stage.CanEat()) return s;
  return nullptr;
}

eng::Sequence LevelManager::Check_EatFood() {
  if (listFood.empty()) co_return;
  FoodManager* front = listFood.front();
  SnakeManager* snake = FindEater(front->foodColor);

  if (snake) {
    if (snake->onMove) {
      // The snake that should eat is still moving: nothing is sent and nothing is lost.
      on_UseBooster_Sort = false;
      co_return;
    }
    front->MoveToSnake(snake->gameObject()->Position());
    listFood.erase(listFood.begin());
    --sumFood;
    OnOffFoodMove(true);
    snake->StartSequence(snake->Check_EatFood());
    ShowSumFood();

    while (onMoveBangChuyen_Food) co_await eng::NextFrame();
    StartSequence(Check_EatFood());
    on_UseBooster_Sort = false;
    co_return;
  }

  if (Get_IndexPark_Use() != -1) co_return;  // a slot is still free
  for (SnakeManager* s : listSnake)
    if (s && !s->stage.Parked()) co_return;  // a snake is still on its way in
  OnLose();
}

void LevelManager::EatFood() {
  StartSequence(Check_EatFood());
}

// --- 7. Boosters (board side) --------------------------------------------------------------------

void LevelManager::Get_Snake_BoosterSort() {
  snakeSort.clear();
  for (SnakeManager* s : listSnake)
    if (s && !s->stage.Done()) snakeSort.push_back(s);
}

void LevelManager::UseBooster_VipSlot() {
  if (useVipPark) return;
  Unlock_Park_Normal(0);
  SetLabelOrder(listPark.empty() ? nullptr : listPark[0], kVipLabelOrderWaiting);
  if (tut_ParkVip) tut_ParkVip->SetActive(true);
  useVipPark = true;
}

void LevelManager::UseBooster_AutoPlay() {
  if (on_UseBooster_AutoPlay) return;
  if (refresData) refresData->AiAutoPlay();
  on_UseBooster_AutoPlay = true;
}

void LevelManager::Pause_Booster_AutoPlay() {
  if (!on_UseBooster_AutoPlay) return;
  if (UIManager::Of(GetEngine())) UIManager::Of(GetEngine())->Hidden_AutoPlay();
  if (refresData) refresData->StopAllSequences();
  on_UseBooster_AutoPlay = false;
}

void LevelManager::Count_Slot_CanUse() {
  int opened = 0;
  for (ParkManager* p : listPark)
    if (p && p->unlocked) ++opened;
  int parked = 0;
  for (SnakeManager* s : listSnake)
    if (s && s->stage.Parked()) ++parked;
  int left = opened - parked;
  if (left != 0 && left != 1) return;
  if (UIManager::Of(GetEngine())) UIManager::Of(GetEngine())->Show_ObjTitle(left == 0 ? 1 : 0);
}

}  // namespace game

// SnakeManager: one snake from creation to departure. This file: its layout points and slot, and
// its assembly. The tap test, the slot and the routes are in SnakeRoute.cpp; eating, departure
// and the garage release in SnakeDeparture.cpp; the boosters' side in SnakeBoosters.cpp.
//
// Index
//   1. Helpers ............ facing, fitting the body to its slot, layout points, slots
//   2. Assembly ........... Awake, Start, CreateSnake, LoadPosBody, AddBodypart*, ChangeSkin,
//                           GetRandomSkinID, Delay_AnimLuoi, ExportPos, ExportAngle
#include "game/gameplay/SnakeManager.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeCommon.h"

namespace game {

// =================================================================================================
// 1. Helpers
// =================================================================================================

using namespace snake;

eng::Vec3 SnakeManager::Facing() const {
  return gameObject()->Right().Normalized();
}

void SnakeManager::FitBodyToSlot() {
  LevelManager* lm = Lm(GetEngine());
  if (!parentBody || !lm || parentBody->ChildCount() == 0) return;
  parentBody->SetLocalScale({1, 1, 1});
  const int last = parentBody->ChildCount() - 1;
  const float headY = gameObject()->Position().y;
  const float reach = headY - parentBody->Child(last)->Position().y;
  if (reach <= 0) return;
  // Half the size of the last piece: its picture where there is one, else the body's radius.
  float half = TuningOf(GetEngine()).colliderRadius;
  // Measured from the picture's own size: the piece may be turned out of the board's plane while
  // it still moves, and its on-screen bounds would read short then.
  if (!listBody.empty() && listBody.back() && listBody.back()->body2D && listBody.back()->body2D->sprite) {
    const eng::SpriteRenderer* r = listBody.back()->body2D;
    const eng::Sprite* sp = r->sprite;
    eng::Vec2 size = r->size;
    if (size.x <= 0 || size.y <= 0)
      size = {static_cast<float>(sp->pixelWidth) / sp->pixelsPerUnit,
              static_cast<float>(sp->pixelHeight) / sp->pixelsPerUnit};
    const eng::Vec3 scale = r->gameObject()->LossyScale();
    half = std::max(size.x * std::abs(scale.x), size.y * std::abs(scale.y)) / 2;
  }
  const float room = headY - lm->parkFloorY - half;
  if (room >= reach) return;
  // Closed up, the pieces overlap more; never by more than half, which still reads as a body.
  parentBody->SetLocalScale({std::max(0.5f, room / reach), 1, 1});
}

eng::GameObject* SnakeManager::LayoutPoint(int i) const {
  if (!parentBody || i < 0 || i >= parentBody->ChildCount()) return nullptr;
  return parentBody->Child(i);
}

ParkManager* SnakeManager::Park(int index) const {
  LevelManager* lm = Lm(GetEngine());
  if (!lm || index < 0 || static_cast<size_t>(index) >= lm->listPark.size()) return nullptr;
  return lm->listPark[static_cast<size_t>(index)];
}

// =================================================================================================
// 2. Assembly
// =================================================================================================

void SnakeManager::Awake() {
  indexParkUse = -1;
  canClick = true;
  myDirection = {};
  onMove = false;
  stage = SnakeStage{};

  if (parentBody) {
    parentBody->SetLocalRotation(eng::Quat::Identity());
    parentBody->SetActive(false);  // the layout points are never drawn
  }
  gameManager = Gm(GetEngine());

  std::tie(x_BodyStart, delta_X_Body) = TuningOf(GetEngine()).BodySpacing(sumFood);

  // The segments live under a top-level holder of their own so that they can trail the head.
  bodyPartsHolder = GetEngine().CreateObject(gameObject()->Name() + "-BodyPartsHolder");
  bodyPartsHolder->SetPosition(gameObject()->Position());

  LoadPosBody(false, snakeType);
}

void SnakeManager::Start() {
  if (!gameManager) gameManager = Gm(GetEngine());
  const Tuning& tune = TuningOf(GetEngine());
  exportData = tune.exportLevel;
  if (exportData) {
    speedMove = tune.speedSnakeMoveExport;
    speedRotate = tune.speedSnakeRotateExport;
  } else {
    speedMove = tune.speedSnakeMove;
    speedDayChuyen = tune.speedSnakeDayChuyen;
    speedRotate = tune.speedSnakeRotate;
  }
  skinID = GetRandomSkinID();
  CreateSnake();
  listPosMove.clear();
  if (snakeType == SnakeType::Gara || snakeType == SnakeType::Question)
    if (objArrow) objArrow->SetActive(false);
  if (snakeType == SnakeType::Question && objQuestion) objQuestion->SetActive(true);
  if (snakeType == SnakeType::Gara) gameObject()->SetLayer(layers::kInGarage);
  if (animLuoi) StartSequence(Delay_AnimLuoi());
}

SnakeManager::~SnakeManager() {
  // The board keeps plain pointers to the snakes it has sent to slots.
  if (LevelManager* lm = Lm(GetEngine())) Erase(lm->listSnake, this);
}

void SnakeManager::CreateSnake() {
  stage.Begin(snakeType);
  countFood = 0;
  countFoodMove = 0;
  if (boxBody) boxBody->SetEnabled(true);
  onOutGara = false;
  ChangeSkin();
  AddBodypart(parentBody ? parentBody->ChildCount() : 0);
}

void SnakeManager::LoadPosBody(bool done, SnakeType typeCheck) {
  if (!parentBody) return;
  float x = x_BodyStart;
  for (int k = 0; k < parentBody->ChildCount(); ++k) {
    eng::GameObject* point = parentBody->Child(k);
    if (typeCheck == SnakeType::Gara) {
      point->SetLocalPosition({0, 0, 0});  // gathered at the head, inside the garage
      continue;
    }
    // Points from bodyStart on are stacked on point bodyStart - 1 unless the body is laid out.
    if (done || k < bodyStart) x = x_BodyStart + delta_X_Body * static_cast<float>(k);
    point->SetLocalPosition({x, 0, 0});
  }
}

void SnakeManager::AddBodypart(int amount) {
  StartSequence(AddBodypartCo(amount));
}

eng::Sequence SnakeManager::AddBodypartCo(int amount) {
  for (int i = 0; i < amount; ++i) {
    AddBodypartMain(i);
    co_await eng::EndOfFrame();
  }
}

void SnakeManager::AddBodypartMain(int i) {
  eng::GameObject* point = LayoutPoint(i);
  if (!point || !gameManager) return;
  eng::GameObject* seg = GetEngine().Instantiate(gameManager->bodySnakeIns, point->Position(),
                                                 eng::Quat::AxisAngle({1, 0, 0}, 90));
  BodySnakeManager* body = seg ? seg->GetComponent<BodySnakeManager>() : nullptr;
  if (!body) return;
  listBody.push_back(body);

  const int last = parentBody->ChildCount() - 1;
  const float base = TuningOf(GetEngine()).timeBodyFl;
  float follow = base;
  eng::GameObject* target = nullptr;
  auto ahead = [&]() -> eng::GameObject* {
    // listBody already holds this segment at the back.
    return i == 0 ? headPart : listBody[listBody.size() - 2]->gameObject();
  };
  if (i == last) {
    follow = base * 1.1f;
    target = ahead();
  } else if (i > 0) {
    follow = base;
    target = ahead();
  } else {
    follow = base * 1.4f;
    target = headPart;
  }
  body->LoadData(target, i, this, follow, skinID, point, bodyPartsHolder);
}

void SnakeManager::ChangeSkin() {
  if (!head2D) return;
  const eng::Sprite* spr = nullptr;
  if (gameManager) {
    if (snakeType == SnakeType::Question) {
      spr = sumFood == 6   ? gameManager->headQuestion_6
            : sumFood == 4 ? gameManager->headQuestion_4
                           : gameManager->headQuestion_10;
    } else {
      spr = gameManager->Get_Spr_Skin(true, skinID, 0, sumFood);
    }
  }
  head2D->sprite = spr;
  head2D->sortingOrder = 1;
  // In colour-blind mode the arrow keeps only its head, so the mark on the head shows behind it.
  if (auto* arrow = objArrow ? objArrow->GetComponent<eng::SpriteRenderer>() : nullptr)
    if (GameServices* services = GameServices::Find(GetEngine()))
      if (const eng::Sprite* pic = services->Sprite(
              gameManager && gameManager->colorBlindMode ? "snake/arrow_head" : "snake/arrow"))
        arrow->sprite = pic;
}

int SnakeManager::GetRandomSkinID() const {
  return ColorIndexOf(snakeColor);
}

eng::Sequence SnakeManager::Delay_AnimLuoi() {
  // A random delay puts the tongues of the snakes out of step.
  co_await eng::Seconds(GetEngine().Rng().Range(0.f, 5.f));
  if (animLuoi) animLuoi->SetEnabled(true);
}

std::vector<eng::Vec3> SnakeManager::ExportWith(eng::Vec3 (*read)(const eng::GameObject&)) const {
  std::vector<eng::Vec3> out;
  out.reserve(static_cast<size_t>(std::max(0, sumFood)) + 1);
  out.push_back(read(*gameObject()));
  for (int j = 0; j < sumFood; ++j) {
    // A segment not yet built is exported at its layout point.
    if (static_cast<size_t>(j) < listBody.size() && listBody[static_cast<size_t>(j)])
      out.push_back(read(*listBody[static_cast<size_t>(j)]->gameObject()));
    else if (eng::GameObject* p = LayoutPoint(j))
      out.push_back(read(*p));
    else
      out.push_back(read(*gameObject()));
  }
  return out;
}

std::vector<eng::Vec3> SnakeManager::ExportPos() const {
  return ExportWith([](const eng::GameObject& o) { return o.Position(); });
}

std::vector<eng::Vec3> SnakeManager::ExportAngle() const {
  return ExportWith([](const eng::GameObject& o) { return o.EulerAngles(); });
}

}  // namespace game

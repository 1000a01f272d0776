// The board pieces of the boot scene: the board with its floor and walls, the slots and the food
// belt, each placed from the boot values by a layout step that may run again on a built world.
//
// Index: helpers - board and walls - slots - belt - fitting the board to the screen.
#include <string>

#include "content/Animations.h"
#include "content/scene/BuildParts.h"
#include "content/scene/SceneBuilders.h"
#include "engine/core/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/TextRenderer.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/Types.h"
#include "game/gameplay/WallController.h"
#include "game/planner/RefreshDataLoadlevel.h"

namespace content::scene {

using eng::GameObject;
using eng::Vec3;

namespace {

/// Shrinks a world label's letters as its text grows past `fullDigits` characters, so a long count
/// stays inside the pad it is written on.
class FitWorldText : public eng::Component {
 public:
  eng::TextRenderer* text = nullptr;
  float fullHeight = 0.4f;
  float fullDigits = 2;
  void Update() override {
    if (!text) return;
    float n = static_cast<float>(text->text.size());
    text->height = n > fullDigits ? fullHeight * 0.9f * fullDigits / n : fullHeight;
  }
};

// The belt's track height (world units); parked bodies keep a little clear of its top edge.
constexpr float kBeltHeight = 0.8f;
constexpr float kParkFloorGap = 0.06f;

// Where the board's pieces stand, from the boot values.
Vec3 FloorAt(const BootConfig& c) {
  return {0, (c.topWallY - 13) / 2, 2};
}
Vec3 WallTopAt(const BootConfig& c) {
  return {0, c.topWallY, 0};
}
constexpr Vec3 kWallBottomAt{0, kBoardBottomY, 0};
constexpr Vec3 kWallLeftAt{-kBoardHalfWidth, 0, 0};
constexpr Vec3 kWallRightAt{kBoardHalfWidth, 0, 0};

float SlotHeight(const BootConfig& c) {
  return c.slotTop - c.slotBottom;
}
Vec3 SlotAt(const BootConfig& c, size_t i) {
  return {c.slots[i].x, (c.slotTop + c.slotBottom) / 2, 1};
}
Vec3 VipLabelAt(const BootConfig& c) {
  return {0, SlotHeight(c) / 2 - 0.35f, -0.1f};
}
Vec3 VipHintAt(const BootConfig& c) {
  return {c.slots[0].x, c.slotTop + 0.5f, 0};
}
Vec3 BeltAt(const BootConfig& c) {
  return {0, c.beltY, 1};
}
Vec3 EndCapAt(const BootConfig& c) {
  return {c.posFoodMove.back().x - 0.6f, 0, 0};
}

}  // namespace

// --- Board and walls -----------------------------------------------------------------------------

BoardParts BuildBoard(eng::Engine& e, const BootConfig& c, game::GameManager* gm, eng::Camera* camera) {
  BoardParts parts;
  GameObject* lmObj = e.CreateObject("LevelManager");
  auto* lm = lmObj->AddComponent<game::LevelManager>();
  auto* planner = lmObj->AddComponent<game::RefreshDataLoadlevel>();
  planner->gameManager = gm;
  planner->levelManager = lm;
  lm->refresData = planner;
  lm->gameManager = gm;
  if (gm) gm->levelManager = lm;
  lm->mainCam = camera;
  parts.levelManager = lm;
  parts.planner = planner;

  // Board floor: a tiled field under the snakes.
  parts.floor = Child(e, lmObj, "Floor", FloorAt(c));
  // Wide enough for the widest view a level's own camera can give (maxSizeCam at 9:16).
  auto* floorSprite = AddSprite(e, parts.floor, "board/tile", kOrderBoardFloor, {18, c.topWallY + 13});
  floorSprite->tiled = true;
  floorSprite->tiles = {18, c.topWallY + 13};
  lm->boardFloor = parts.floor;
  // What stands along the top of the board (its top wall, the slots, the belt) moves together.
  parts.top = Child(e, lmObj, "BoardTop");
  lm->boardTop = parts.top;

  // Walls: boxes standing just outside the board's edges; the left and right ones are moved to the
  // screen's edges at every level start.
  auto wall = [&](const char* name, Vec3 pos, eng::Vec2 halfExtents, eng::Vec2 offset) {
    GameObject* w = Child(e, std::string_view(name) == "WallTop" ? parts.top : lmObj, name, pos);
    w->SetTag(std::string(game::tags::kWall));
    w->SetLayer(game::layers::kBoard);
    eng::ShapeDef box;
    box.kind = eng::ShapeKind::Box;
    box.halfExtents = halfExtents;
    box.center = offset;
    w->AddComponent<eng::Collider>(box, false);
    return w;
  };
  float t = c.wallThickness;
  GameObject* top = wall("WallTop", WallTopAt(c), {40, t / 2}, {0, t / 2});
  GameObject* bottom = wall("WallBottom", kWallBottomAt, {40, t / 2}, {0, -t / 2});
  GameObject* left = wall("WallLeft", kWallLeftAt, {t / 2, 40}, {-t / 2, 0});
  GameObject* right = wall("WallRight", kWallRightAt, {t / 2, 40}, {t / 2, 0});
  auto* wt = top->AddComponent<game::WallController>();
  wt->wallTop = true;
  auto* wb = bottom->AddComponent<game::WallController>();
  wb->wallBottom = true;
  parts.wallLeft = left->AddComponent<game::WallController>();
  parts.wallLeft->wallLeft = true;
  parts.wallRight = right->AddComponent<game::WallController>();
  parts.wallRight->wallRight = true;
  for (auto* w : {wt, wb}) {
    w->posMove.push_back(Child(e, w->gameObject(), "End0"));
    w->posMove.push_back(Child(e, w->gameObject(), "End1"));
  }
  lm->wallTop = wt;
  lm->wallBottom = wb;
  lm->wallLeft = left;
  lm->wallRight = right;
  parts.wallTop = wt;
  parts.wallBottom = wb;
  // The board's edge drawn along the top and bottom walls.
  AddSprite(e, Child(e, top, "Edge", {0, 0.12f, 1}), "board/wall_h", kOrderBoardFloor + 5, {14, 0.3f})
      ->tiled = true;
  if (auto* r = top->Find("Edge")->GetComponent<eng::SpriteRenderer>()) r->tiles = {14, 1};
  AddSprite(e, Child(e, bottom, "Edge", {0, -0.12f, 1}), "board/wall_h", kOrderBoardFloor + 5, {14, 0.3f})
      ->tiled = true;
  if (auto* r = bottom->Find("Edge")->GetComponent<eng::SpriteRenderer>()) r->tiles = {14, 1};
  return parts;
}

void PlaceWalls(const BoardParts& board, const BootConfig& c) {
  if (board.floor) board.floor->SetLocalPosition(FloorAt(c));
  if (board.wallTop) board.wallTop->gameObject()->SetLocalPosition(WallTopAt(c));
  if (board.wallBottom) board.wallBottom->gameObject()->SetLocalPosition(kWallBottomAt);
  if (board.wallLeft) board.wallLeft->gameObject()->SetLocalPosition(kWallLeftAt);
  if (board.wallRight) board.wallRight->gameObject()->SetLocalPosition(kWallRightAt);
}

// --- Slots ---------------------------------------------------------------------------------------

SlotParts BuildSlots(eng::Engine& e, const BootConfig& c, game::LevelManager* lm) {
  SlotParts parts;
  GameObject* slotsRoot = Child(e, lm->boardTop ? lm->boardTop : lm->gameObject(), "Slots");
  const float slotH = SlotHeight(c);
  for (size_t i = 0; i < c.slots.size(); ++i) {
    const SlotDef& s = c.slots[i];
    GameObject* slot = Child(e, slotsRoot, "Park_" + std::to_string(i), SlotAt(c, i));
    slot->SetLayer(game::layers::kBoard);
    auto* park = slot->AddComponent<game::ParkManager>();
    park->levelManager = lm;
    park->indexPark = static_cast<int>(i);
    park->parkVip = s.kind == SlotKind::Vip;
    park->parkVideo = s.kind == SlotKind::Buy;
    const char* pic = park->parkVip ? "slot/vip" : "slot/normal";
    park->sprite = AddSprite(e, slot, pic, kOrderSlots, {c.slotWidth, slotH});
    GameObject* label = Child(e, slot, "Label", {0, 0, -0.1f});
    const char* labelPic = park->parkVip ? "slot/label_vip" : "slot/label_lock";
    AddSprite(e, label, labelPic, kOrderSlots + 2,
              park->parkVip ? eng::Vec2{1.3f, 0.5f} : eng::Vec2{0.9f, 0.9f});
    if (park->parkVip) label->SetLocalPosition(VipLabelAt(c));
    Child(e, label, "Glow");  // the VIP tap hides this first child
    if (park->parkVideo) {
      // A slot for sale shows the locked bay over the open one, with its lock label, until it opens
      // (the label and the bay go together).
      GameObject* lockedBay = Child(e, label, "LockedBay");
      AddSprite(e, lockedBay, "slot/locked", kOrderSlots + 1, {c.slotWidth, slotH});
    }
    park->namePark = label;
    if (!park->parkVip && !park->parkVideo) label->SetActive(false);  // normal slots have no label
    park->posMovePark.push_back(Point(e, slot, "In0", {s.x, c.routeY, 0}));
    park->posMovePark.push_back(Point(e, slot, "In1", {s.x, c.parkY, 0}));
    park->posDonePark.push_back(Point(e, slot, "Out0", {s.x, c.exitY, 0}));
    if (park->parkVideo) {
      eng::ShapeDef box;
      box.kind = eng::ShapeKind::Box;
      box.halfExtents = {c.slotWidth / 2, slotH / 2};
      slot->AddComponent<eng::Collider>(box, true);
    }
    lm->listPark.push_back(park);
    parts.parks.push_back(park);
  }
  // The hint that points at the VIP slot.
  GameObject* vipHint = Child(e, slotsRoot, "TutParkVip", VipHintAt(c));
  GameObject* vipArrow = Child(e, vipHint, "Arrow");
  AddSprite(e, vipArrow, "slot/vip_hint", kOrderSlots + 10);
  AddBobStates(*vipHint->AddComponent<eng::Animator>(), vipArrow, 0.15f);
  vipHint->SetActive(false);
  lm->tut_ParkVip = vipHint;
  parts.vipHint = vipHint;
  return parts;
}

void PlaceSlots(const SlotParts& slots, const BootConfig& c) {
  for (size_t i = 0; i < slots.parks.size() && i < c.slots.size(); ++i) {
    game::ParkManager* park = slots.parks[i];
    const float x = c.slots[i].x;
    park->gameObject()->SetLocalPosition(SlotAt(c, i));
    if (park->parkVip && park->namePark) park->namePark->SetLocalPosition(VipLabelAt(c));
    // In the slot's own coordinates, so the points follow the board's top where it stands.
    const Vec3 slot = SlotAt(c, i);
    const float in[] = {c.routeY, c.parkY};
    for (size_t k = 0; k < park->posMovePark.size() && k < 2; ++k)
      park->posMovePark[k]->SetLocalPosition(Vec3{x, in[k], 0} - slot);
    if (!park->posDonePark.empty()) park->posDonePark[0]->SetLocalPosition(Vec3{x, c.exitY, 0} - slot);
  }
  if (slots.vipHint && !c.slots.empty()) slots.vipHint->SetLocalPosition(VipHintAt(c));
}

// --- Belt ----------------------------------------------------------------------------------------

BeltParts BuildBelt(eng::Engine& e, const BootConfig& c, game::LevelManager* lm) {
  BeltParts parts;
  GameObject* belt = Child(e, lm->boardTop ? lm->boardTop : lm->gameObject(), "Belt", BeltAt(c));
  GameObject* track = Child(e, belt, "Track", {0.5f, 0, 0});
  auto* trackSprite = AddSprite(e, track, "belt/track", kOrderBelt, {11, kBeltHeight});
  lm->parkFloorY = c.beltY + kBeltHeight / 2 + kParkFloorGap;
  trackSprite->tiled = true;
  trackSprite->tiles = {11, 1};
  GameObject* endCap = Child(e, belt, "End", EndCapAt(c));
  AddSprite(e, endCap, "belt/end", kOrderBelt + 1, {1.0f, 1.0f});
  lm->animBangChuyen = belt->AddComponent<eng::Animator>();
  AddBeltStates(*lm->animBangChuyen, track);
  lm->animBangChuyen->SetEnabled(false);
  lm->posInsFood = Point(e, belt, "FoodStart", c.posInsFood);
  for (size_t i = 0; i < c.posFoodMove.size(); ++i)
    lm->posFoodMove.push_back(Point(e, belt, "FoodPath" + std::to_string(i), c.posFoodMove[i]));
  GameObject* counter = Child(e, endCap, "Counter", {0, -0.02f, -0.1f});
  lm->txtSumFood = counter->AddComponent<eng::TextRenderer>();
  lm->txtSumFood->text = "0";
  lm->txtSumFood->height = 0.42f;
  lm->txtSumFood->sortingOrder = kOrderBelt + 3;
  auto* fit = counter->AddComponent<FitWorldText>();
  fit->text = lm->txtSumFood;
  fit->fullHeight = lm->txtSumFood->height;

  parts.belt = belt;
  parts.track = track;
  parts.endCap = endCap;
  parts.start = lm->posInsFood;
  parts.path = lm->posFoodMove;
  parts.counter = lm->txtSumFood;
  return parts;
}

void PlaceBelt(const BeltParts& belt, const BootConfig& c) {
  if (!belt.belt) return;
  belt.belt->SetLocalPosition(BeltAt(c));
  if (belt.endCap && !c.posFoodMove.empty()) belt.endCap->SetLocalPosition(EndCapAt(c));
  // In the belt's own coordinates, so the points follow the board's top where it stands.
  if (belt.start) belt.start->SetLocalPosition(c.posInsFood - BeltAt(c));
  for (size_t i = 0; i < belt.path.size() && i < c.posFoodMove.size(); ++i)
    belt.path[i]->SetLocalPosition(c.posFoodMove[i] - BeltAt(c));
}

// --- Fitting the board to the screen --------------------------------------------------------------

void FitBoard(eng::Engine& e, float minSize, float deltaX) {
  game::LevelManager* lm = game::LevelManager::Of(e);
  if (!lm) return;
  lm->ChangeSizeCam(minSize);
  lm->LoadPosFoodMove(deltaX);
}

}  // namespace content::scene

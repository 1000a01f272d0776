// Index: geometry - where queued and ringed snakes wait - garage - conveyor.
#include "content/LevelMachines.h"

#include <cmath>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "game/core/GameServices.h"
#include "game/gameplay/BangChuyenManager.h"
#include "game/gameplay/GaraManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/Types.h"

namespace content {

using eng::GameObject;
using eng::Vec3;

namespace {

// Sorting orders: the garage is drawn over the snakes waiting in it (heads use 1, arrows 3) and
// under snakes in flight (+20); the belt lies on the floor, under every snake.
constexpr int kOrderGarage = 10;
constexpr int kOrderBelt = -110;

eng::SpriteRenderer* Picture(eng::Engine& e, GameObject* obj, const std::string& name, int order,
                             eng::Vec2 size) {
  auto* r = obj->AddComponent<eng::SpriteRenderer>();
  auto* services = game::GameServices::Find(e);
  r->sprite = services ? services->Sprite(name) : nullptr;
  r->sortingOrder = order;
  r->size = size;
  return r;
}

GameObject* Child(eng::Engine& e, GameObject* parent, const std::string& name, Vec3 local) {
  GameObject* o = e.CreateObject(name, parent);
  o->SetLocalPosition(local);
  return o;
}

eng::Vec3 Facing(float angleDegrees) {
  const float a = angleDegrees * eng::kDeg2Rad;
  return {std::cos(a), std::sin(a), 0};
}

eng::Collider* Box(GameObject* o, eng::Vec2 centre, eng::Vec2 half, bool trigger) {
  eng::ShapeDef box;
  box.kind = eng::ShapeKind::Box;
  box.center = centre;
  box.halfExtents = half;
  return o->AddComponent<eng::Collider>(box, trigger);
}

}  // namespace

// --- Geometry ------------------------------------------------------------------------------------

float GarageGeometry::DefaultExit(int size, const BootConfig& config) {
  const float spacing = std::fabs(config.BodySpacing(size).second);
  // The door, a small gap, the collider's reach behind its last laid-out point, three spacings.
  return kHalf + 0.1f + 0.15f + config.colliderRadius + 3 * spacing;
}

eng::Vec3 GarageGeometry::ExitPoint(const GarageDef& def, int size, const BootConfig& config) {
  const size_t k = size == 4 ? 0 : size == 6 ? 1 : 2;
  if (k < def.exits.size()) return def.exits[k];
  return def.position + Facing(def.angle) * DefaultExit(size, config);
}

float ConveyorGeometry::MatchingScroll(float rideSpeed) {
  // A larger offset samples further right, so the picture moves left: scroll the other way.
  return -rideSpeed / kTile;
}

// --- Where queued and ringed snakes wait ---------------------------------------------------------

SnakeDef PlacedSnake(const SnakeDef& def, const LevelData& level) {
  SnakeDef out = def;
  for (const GarageDef& g : level.garages)
    for (int id : g.queue)
      if (id == def.id) {
        out.position = g.position;
        out.angle = g.angle;
        return out;
      }
  for (const ConveyorDef& c : level.conveyors)
    for (size_t i = 0; i < c.ring.size(); ++i)
      if (c.ring[i] == def.id) {
        // Off the belt, apart from each other, until the conveyor lays its ring out.
        out.position = {c.start - 50 - 3 * static_cast<float>(i), c.y, 0};
        return out;
      }
  return out;
}

// --- Garage --------------------------------------------------------------------------------------

game::GaraManager* BuildGarage(eng::Engine& e, const GarageDef& def, const BootConfig& config,
                               const std::map<int, game::SnakeManager*>& snakes) {
  using G = GarageGeometry;
  GameObject* root = e.CreateObject("Gara_" + std::to_string(def.id));
  root->SetPosition({def.position.x, def.position.y, 0});
  root->SetEulerAngles({0, 0, def.angle});
  root->SetTag(std::string(game::tags::kGara));
  root->SetLayer(game::layers::kGarage);
  Box(root, {0, 0}, {G::kHalf, G::kHalf}, false);
  auto* gara = root->AddComponent<game::GaraManager>();
  Picture(e, Child(e, root, "House", {0, 0, 0.5f}), "garage/body", kOrderGarage, {G::kPicture, G::kPicture});

  // The sign and the count stay upright whichever way the door faces.
  // On the middle of the roof, which leaves the door side of the house clear.
  GameObject* sign = Child(e, root, "Sign", {-0.17f, 0, 0.4f});
  sign->SetEulerAngles({0, 0, 0});
  gara->sprColor = Picture(e, sign, "garage/sign_0", kOrderGarage + 1, {0.82f, 0.82f});
  // The count rides on a small badge at the sign's corner, so the colour (or the done tick)
  // shows whole.
  GameObject* count = Child(e, sign, "Count", {0.3f, -0.3f, -0.05f});
  Picture(e, count, "ui/badge_count", kOrderGarage + 2, {0.46f, 0.46f});
  GameObject* digits = Child(e, count, "Digits", {0, 0, -0.05f});
  gara->txtSum = digits->AddComponent<eng::TextRenderer>();
  gara->txtSum->height = 0.28f;
  gara->txtSum->sortingOrder = kOrderGarage + 3;
  sign->SetActive(false);  // shown at set-up
  if (auto* services = game::GameServices::Find(e)) {
    for (int c = 0; c < game::kColorCount; ++c) {
      gara->color[static_cast<size_t>(c)] = services->Sprite("garage/sign_" + std::to_string(c));
      gara->colorMarked[static_cast<size_t>(c)] = services->Sprite("garage/msign_" + std::to_string(c));
    }
    gara->colorDone = services->Sprite("garage/done");
  }

  gara->snakeLayer = config.snakeLayer;
  const float side = config.colliderRadius * 0.92f;
  gara->posRaycast1 = Child(e, root, "Ray1", {G::kHalf + G::kRayAhead, side, 0});
  gara->posRaycast2 = Child(e, root, "Ray2", {G::kHalf + G::kRayAhead, -side, 0});
  for (int size : {4, 6, 10}) {
    GameObject* p = e.CreateObject("Exit" + std::to_string(size), root);
    p->SetPosition(G::ExitPoint(def, size, config));
    gara->posSnakeOut.push_back(p);
  }
  for (int id : def.queue)
    if (auto it = snakes.find(id); it != snakes.end()) gara->listSnake.push_back(it->second);
  return gara;
}

// --- Conveyor ------------------------------------------------------------------------------------

game::BangChuyenManager* BuildConveyor(eng::Engine& e, const ConveyorDef& def, const BootConfig& config,
                                       const std::map<int, game::SnakeManager*>& snakes) {
  using C = ConveyorGeometry;
  GameObject* root = e.CreateObject("BangChuyen_" + std::to_string(def.id));
  root->SetPosition({0, def.y, 0});
  root->SetLayer(game::layers::kBoard);
  // The conveyor's own trigger is its wrap zone: from the wrap line far to the right.
  root->SetTag(std::string(game::tags::kWallBangChuyen));
  const float wrapHalf = 10;
  Box(root, {def.WrapX() + wrapHalf, 0}, {wrapHalf, C::kZoneHalfHeight}, true);
  auto* belt = root->AddComponent<game::BangChuyenManager>();

  // The belt: far wider than any view, its picture repeating every kTile units.
  const float height = C::kAbove + C::kBelow;
  const float width = 60;
  GameObject* road = Child(e, root, "Road", {0, (C::kAbove - C::kBelow) / 2, 1.5f});
  belt->matRoad = Picture(e, road, "conveyor/road", kOrderBelt, {width, height});
  belt->matRoad->tiled = true;
  belt->matRoad->tiles = {width / C::kTile, height / C::kTile};
  for (auto [name, y] : {std::pair{"RailTop", C::kAbove}, std::pair{"RailBottom", -C::kBelow}}) {
    auto* rail =
        Picture(e, Child(e, root, name, {0, y, 1.4f}), "board/wall_h", kOrderBelt + 1, {width, 0.3f});
    rail->tiled = true;
    rail->tiles = {width, 1};
  }
  belt->speedOffset = def.speedOffset.value_or(C::MatchingScroll(config.speedSnakeDayChuyen));

  std::vector<std::pair<float, float>> zones = def.dontClick;
  if (zones.empty()) zones.emplace_back(def.start, def.end);
  for (size_t k = 0; k < zones.size(); ++k) {
    auto [x0, x1] = zones[k];
    GameObject* zone = Child(e, root, "DontClick_" + std::to_string(k), {0, 0, 0});
    zone->SetTag(std::string(game::tags::kDontClick));
    zone->SetLayer(game::layers::kBoard);
    Box(zone, {(x0 + x1) / 2, 0}, {(x1 - x0) / 2, C::kZoneHalfHeight}, true);
  }

  belt->posStartMove = Child(e, root, "PosStart", {def.start, 0, 0});
  belt->posDoneMove = Child(e, root, "PosDone", {def.end, 0, 0});
  belt->posLoopMove = Child(e, root, "PosLoop", {0, 0, 0});
  belt->countSnakeShow = def.countSnakeShow;
  belt->countSnakeDis = def.countSnakeDis;
  for (int id : def.ring)
    if (auto it = snakes.find(id); it != snakes.end()) belt->listSnake.push_back(it->second);
  return belt;
}

}  // namespace content

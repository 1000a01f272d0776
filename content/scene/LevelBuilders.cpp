// A level scene: its content record, its snakes as they lie before the level starts, and its
// machines (garages and conveyors, content/LevelMachines.h).
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "content/Animations.h"
#include "content/LevelMachines.h"
#include "content/Scenes.h"
#include "content/scene/BuildParts.h"
#include "content/scene/SceneBuilders.h"
#include "engine/core/Animator.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/SnakeSizeBadge.h"
#include "game/gameplay/Types.h"

namespace content {

// Measures the snake along its local x axis, with the head's centre at 0 and forward positive.
// BuildSnake turns front and back into the collider's ends and places the tongue, arrow and ray
// points from the two radii.
SnakeGeometry GeometryOf(const SnakeDef& def, const BootConfig& config) {
  SnakeGeometry g;
  auto [x0, dx] = config.BodySpacing(def.size);
  g.radius = config.colliderRadius;
  g.headRadius = def.size == 4 ? 0.4f : def.size == 6 ? 0.37f : 0.34f;
  g.front = g.headRadius * 0.9f;
  // Index of the last piece that counts towards the length: bodyStart 3 gives 2, so back is x0 + 2
  // * dx less half a radius, while 0 and 1 both give the first piece.
  int last = std::max(0, def.bodyStart - 1);
  g.back = x0 + dx * static_cast<float>(last) - g.radius * 0.5f;
  return g;
}

namespace scene {

using eng::GameObject;

// The root carries the tag, layer, collider and manager; what is seen hangs under it in the
// snake's own frame. Sorting orders stack the pictures: tongue 0, head 1, badge 2, arrow 3,
// question mark 4.
game::SnakeManager* BuildSnake(eng::Engine& e, const SnakeDef& def, const BootConfig& c) {
  SnakeGeometry g = GeometryOf(def, c);
  GameObject* root = e.CreateObject("Snake_" + std::to_string(def.id));
  root->SetPosition({def.position.x, def.position.y, 0});
  root->SetEulerAngles({0, 0, def.angle});
  root->SetTag(std::string(game::tags::kBotHead));
  root->SetLayer(game::layers::kSnake);
  auto* s = root->AddComponent<game::SnakeManager>();
  s->id = def.id;
  s->snakeColor = def.color;
  s->snakeType = def.kind;
  s->sumFood = def.size;
  s->bodyStart = def.bodyStart;

  eng::ShapeDef capsule;
  capsule.kind = eng::ShapeKind::Capsule;
  capsule.radius = g.radius;
  capsule.center = {(g.front + g.back) / 2, 0};
  // The radius comes off because the round caps add it at both ends: front 0.36, back -1.64 and
  // radius 0.3 give centre -0.64 and half length 0.7. A span shorter than two radii clamps to 0, a
  // plain circle.
  capsule.halfLength = std::max(0.0f, (g.front - g.back) / 2 - g.radius);
  s->boxBody = root->AddComponent<eng::Collider>(capsule, false);

  GameObject* head = Child(e, root, "Head");
  s->headPart = head;
  s->head2D = AddSprite(e, head, "", 1);
  s->animHead = head->AddComponent<eng::Animator>();
  AddHeadStates(*s->animHead, head);
  s->animHead->SetEnabled(false);
  GameObject* tongueHolder = Child(e, head, "Tongue", {g.headRadius * 0.85f, 0, 0.01f});
  AddSprite(e, tongueHolder, "snake/tongue", 0);
  // Zero width along x keeps the tongue unseen until its scale is stretched forward.
  tongueHolder->SetLocalScale({0, 1, 1});
  s->animLuoi = tongueHolder->AddComponent<eng::Animator>();
  AddTongueStates(*s->animLuoi, tongueHolder);
  s->animLuoi->SetEnabled(false);

  // The arrow sits a little back on the head, smaller than the head, so the eyes show round it.
  GameObject* arrow = Child(e, root, "Arrow", {-0.07f, 0, -0.05f});
  AddSprite(e, arrow, "snake/arrow", 3);
  const float arrowScale = g.headRadius * 1.7f / 0.58f * 0.72f;
  arrow->SetLocalScale({arrowScale, arrowScale, 1});
  s->objArrow = arrow;
  GameObject* question = Child(e, root, "Question", {0, 0.05f, -0.05f});
  AddSprite(e, question, "snake/question_mark", 4);
  question->SetActive(false);
  s->objQuestion = question;

  s->posStart = Child(e, root, "PosStart", {1.5f, 0, 0});
  s->posRaycast1 = Child(e, root, "Ray1", {0, g.radius * 0.92f, 0});
  s->posRaycast2 = Child(e, root, "Ray2", {0, -g.radius * 0.92f, 0});

  GameObject* body = Child(e, root, "ParentBody");
  // The bound is inclusive: a snake of size 4 gets five points, P0 to P4.
  for (int i = 0; i <= def.size; ++i) Child(e, body, "P" + std::to_string(i));
  s->parentBody = body;

  // The size badge a coiled snake shows at the back of its stacked piece (over the body, under
  // the arrow).
  GameObject* badge = Child(e, root, "SizeBadge", {0, 0, -0.05f});
  AddSprite(e, badge, "snake/size_" + std::to_string(def.size), 2);
  badge->SetActive(false);
  // Sits on the root, not on the badge, so its own object stays active while the badge is hidden.
  auto* sizeBadge = root->AddComponent<game::SnakeSizeBadge>();
  sizeBadge->snake = s;
  sizeBadge->objBadge = badge;
  return s;
}

void BuildLevelScene(eng::Engine& e, const LevelData& level, const BootConfig& c) {
  GameObject* root = e.CreateObject("Level");
  auto* data = root->AddComponent<game::DataLevel>();
  data->changeSizeCam = level.changeSizeCam;
  data->sizeCamNew = level.sizeCamNew;
  data->deltaX = level.deltaX;
  data->levelFileName = std::filesystem::path(level.file).filename().string();
  data->listColorRandom = level.listColorRandom;
  std::map<int, game::SnakeManager*> byId;
  Child(e, root, "Snakes");
  for (const SnakeDef& def : level.snakes) {
    game::SnakeManager* s = BuildSnake(e, PlacedSnake(def, level), c);
    // Keyed by id for the lookups below; with a repeated id the later snake takes the entry,
    // though listSnake holds both.
    byId[def.id] = s;
    data->listSnake.push_back(s);
  }
  // Needs the snakes built first. The ids must come from the loop above, since operator[] answers
  // an unknown one with a null entry.
  for (int id : level.solution) data->Lst_CoilRushs_Succes.push_back(byId[id]);
  for (int id : level.questions) data->listSnakeQuestion.push_back(byId[id]);
  for (const GarageDef& g : level.garages) data->listGara.push_back(BuildGarage(e, g, c, byId));
  for (const ConveyorDef& conveyor : level.conveyors)
    data->listBangChuyen.push_back(BuildConveyor(e, conveyor, c, byId));
}

}  // namespace scene
}  // namespace content

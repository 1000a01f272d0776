// A hand-built board for snake tests: an engine with physics and game services (memory store,
// null haptics), the run-wide singletons (GameManager, LevelManager with five slots, UIManager,
// AudioManager), four walls, a "BodySnake" segment template and snakes assembled the way the
// level content builds them. Scenario tests that need a whole level should prefer the app's
// harness; this rig is for looking at one or two snakes closely.
//
// Board (world units): walls at x = -5 / +5 and y = -8.5 / +8.5, so a snake's head meets a wall a
// little inside those lines; the top wall's corners are (-5, 8.5) and (5, 8.5), the bottom wall's
// (-5, -8.5) and (5, -8.5). Slot i (0 = VIP) approaches through (slotX, 10) to (slotX, 11) and
// leaves through (slotX, 13), (slotX, 16), with slotX = -4 + 2 i.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShippedTuning.h"
#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Sprite.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/Types.h"
#include "game/gameplay/WallController.h"
#include "game/ui/UIManager.h"

namespace snaketest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kSlots = 5;
inline constexpr float kWallX = 5, kWallY = 8.5f;
inline constexpr float kSnakeRadius = 0.3f;

inline float SlotX(int i) {
  return -4.0f + 2.0f * static_cast<float>(i);
}

/// What a level file says about one snake.
struct SnakeDef {
  std::string name = "Snake";
  eng::Vec3 position{};
  float angle = 0;  // degrees about z; the head faces local +x
  int sumFood = 4;
  int bodyStart = 3;
  game::SnakeType type = game::SnakeType::Normal;
  game::SnakeColor color = game::SnakeColor::Red;
  bool tongue = false;  // give it a (disabled) tongue animator
};

/// Records where pooled effects were spawned.
struct EffectLog {
  std::vector<eng::Vec3> stoneBreak, snakeHit, coin;
};

class SnakeRig {
 public:
  SnakeRig() {
    engine = std::make_unique<eng::Engine>(1234, true);
    physics = std::make_unique<eng::Physics>(*engine);
    haptics = eng::Haptics::CreateNull();
    services.tuning = &tuning;
    services.store = &store;
    services.haptics = haptics.get();
    engine->AddModule(&services);
    RegisterTemplates();
    BuildBoot();
  }
  ~SnakeRig() {
    uiSystem.reset();
    physics.reset();
    engine.reset();
  }
  SnakeRig(const SnakeRig&) = delete;
  SnakeRig& operator=(const SnakeRig&) = delete;

  // --- Members, in tear-down order (the engine goes before what its objects point at) -----------
  game::Tuning tuning = testrig::ShippedTuning();  // a test may change its copy
  eng::MemoryStore store;
  std::unique_ptr<eng::Haptics> haptics;
  game::GameServices services;
  EffectLog effects;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::Physics> physics;
  std::unique_ptr<eng::UiSystem> uiSystem;  // only when a test puts the pointer over the interface

  game::GameManager* gm = nullptr;
  game::LevelManager* lm = nullptr;
  game::UIManager* ui = nullptr;
  game::AudioManager* audio = nullptr;
  game::WallController *wallTop = nullptr, *wallBottom = nullptr, *wallLeft = nullptr, *wallRight = nullptr;
  std::vector<game::ParkManager*> parks;
  game::DataLevel* dataLevel = nullptr;

  // --- Building ----------------------------------------------------------------------------------

  /// One snake, built in its own creation batch (as a level scene would build it).
  game::SnakeManager* AddSnake(const SnakeDef& def) {
    engine->BeginBatch();
    game::SnakeManager* s = BuildSnake(def);
    engine->EndBatch();
    return s;
  }

  /// Several snakes and a level content object listing them, in one batch. The content is
  /// disabled so that its level start does not run: the rig has set the board up itself.
  std::vector<game::SnakeManager*> AddLevel(const std::vector<SnakeDef>& defs) {
    engine->BeginBatch();
    std::vector<game::SnakeManager*> out;
    for (const SnakeDef& d : defs) out.push_back(BuildSnake(d));
    eng::GameObject* content = engine->CreateObject("DataLevel");
    dataLevel = content->AddComponent<game::DataLevel>();
    dataLevel->listSnake = out;
    dataLevel->Lst_CoilRushs_Succes = out;
    dataLevel->SetEnabled(false);
    engine->EndBatch();
    return out;
  }

  /// A collider-only obstacle (untagged unless given), on the obstacle rays' layer.
  eng::GameObject* AddBlock(eng::Vec3 at, eng::Vec2 halfExtents, const std::string& tag = "Untagged",
                            int layer = game::layers::kSnake, bool trigger = false) {
    eng::GameObject* o = engine->CreateObject("Block");
    o->SetTag(tag);
    o->SetLayer(layer);
    o->SetPosition(at);
    eng::ShapeDef box;
    box.kind = eng::ShapeKind::Box;
    box.halfExtents = halfExtents;
    o->AddComponent<eng::Collider>(box, trigger);
    return o;
  }

  // --- Running -----------------------------------------------------------------------------------

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(kFrame);
  }
  void StepSeconds(double seconds) {
    const double end = engine->Time() + seconds - 1e-6;
    while (engine->Time() < end) engine->Frame(kFrame);
  }
  /// Steps until `done` holds (checked after each frame), at most `maxSeconds`. False on time-out.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10) {
    const double end = engine->Time() + maxSeconds;
    while (engine->Time() < end) {
      engine->Frame(kFrame);
      if (done()) return true;
    }
    return false;
  }
  /// Runs frames until every snake has built its whole body.
  void Settle(const std::vector<game::SnakeManager*>& snakes) {
    StepUntil([&] {
      for (auto* s : snakes)
        if (static_cast<int>(s->listBody.size()) < s->parentBody->ChildCount()) return false;
      return true;
    });
  }

  /// The level has started and its belt has settled: taps are accepted.
  void Ready() {
    lm->doneMoveFood = true;
    gm->lockAllSnake = false;
  }

  /// Puts an interface canvas over the whole screen and the pointer on it.
  void PointerOverInterface() {
    uiSystem = std::make_unique<eng::UiSystem>(*engine);
    eng::GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    auto* rt = canvas->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    canvas->AddComponent<eng::UiImage>();
    engine->GetInput().PointerMoved({270, 480});
  }

  /// Taps a snake directly (the tap dispatch itself belongs to the game flow).
  static void Tap(game::SnakeManager* s) { s->Check_Snake_Move(); }

  /// World position of a slot's parking spot.
  eng::Vec3 SlotSpot(int i) const { return parks[static_cast<size_t>(i)]->posMovePark.back()->Position(); }

  /// Number of snakes a haptic kind was pulsed for so far.
  int Pulses(eng::HapticKind kind) const {
    int n = 0;
    for (auto k : haptics->Pulses()) n += k == kind;
    return n;
  }

 private:
  void RegisterTemplates() {
    // A body segment as the content builds it: body and outline sprites, a food icon hidden until
    // filled, and a swell animator whose clips hand the swell on part-way through.
    engine->RegisterTemplate("BodySnake", [](eng::Engine& e) {
      eng::GameObject* root = e.CreateObject("BodySnake");
      auto* body = root->AddComponent<game::BodySnakeManager>();
      eng::GameObject* b2d = e.CreateObject("Body2D", root);
      body->body2D = b2d->AddComponent<eng::SpriteRenderer>();
      eng::GameObject* outline = e.CreateObject("OutLine", b2d);
      body->OutLineBody2D = outline->AddComponent<eng::SpriteRenderer>();
      eng::GameObject* food = e.CreateObject("Food", root);
      food->AddComponent<eng::SpriteRenderer>();
      food->SetActive(false);
      body->objFood = food;
      body->anim = root->AddComponent<eng::Animator>();
      for (const char* state : {"Scale_Body_0", "Scale_Body_1"}) {
        eng::AnimClip clip;
        clip.length = 0.2f;
        clip.events.push_back({0.05f, [body] { body->ScaleBodyNext(); }});
        body->anim->AddState(state, std::move(clip));
      }
      body->anim->SetEnabled(false);
      return root;
    });
    // Effects are pooled; the rig records where each one was asked for.
    for (auto [name, list] :
         {std::pair{"EffStoneBreak", &EffectLog::stoneBreak}, std::pair{"EffSnakeHit", &EffectLog::snakeHit},
          std::pair{"EffCoin", &EffectLog::coin}}) {
      engine->RegisterTemplate(name, [this, n = std::string(name), list = list](eng::Engine& e) {
        eng::GameObject* o = e.CreateObject(n);
        o->AddComponent<SpawnRecorder>()->out = &(effects.*list);
        return o;
      });
    }
  }

  /// Records its object's position each time it is shown (the pool places it first).
  struct SpawnRecorder : eng::Component {
    std::vector<eng::Vec3>* out = nullptr;
    void OnEnable() override {
      if (out) out->push_back(gameObject()->Position());
    }
  };

  eng::GameObject* Point(const std::string& name, eng::GameObject* parent, eng::Vec3 local) {
    eng::GameObject* p = engine->CreateObject(name, parent);
    p->SetLocalPosition(local);
    return p;
  }

  game::WallController* Wall(const std::string& name, eng::Vec3 at, eng::Vec2 half) {
    eng::GameObject* o = engine->CreateObject(name);
    o->SetTag(std::string(game::tags::kWall));
    o->SetLayer(game::layers::kBoard);
    o->SetPosition(at);
    eng::ShapeDef box;
    box.kind = eng::ShapeKind::Box;
    box.halfExtents = half;
    o->AddComponent<eng::Collider>(box, false);
    return o->AddComponent<game::WallController>();
  }

  void BuildBoot() {
    engine->BeginBatch();
    eng::GameObject* gmObj = engine->CreateObject("GameManager");
    gm = gmObj->AddComponent<game::GameManager>();
    eng::GameObject* uiObj = engine->CreateObject("UIManager");
    ui = uiObj->AddComponent<game::UIManager>();
    eng::GameObject* audioObj = engine->CreateObject("AudioManager");
    audio = audioObj->AddComponent<game::AudioManager>();
    eng::GameObject* lmObj = engine->CreateObject("LevelManager");
    lm = lmObj->AddComponent<game::LevelManager>();
    lm->gameManager = gm;
    gm->levelManager = lm;

    wallTop = Wall("WallTop", {0, kWallY + 0.5f, 0}, {6, 0.5f});
    wallTop->wallTop = true;
    wallBottom = Wall("WallBottom", {0, -kWallY - 0.5f, 0}, {6, 0.5f});
    wallBottom->wallBottom = true;
    wallLeft = Wall("WallLeft", {-kWallX - 0.5f, 0, 0}, {0.5f, 9});
    wallLeft->wallLeft = true;
    wallRight = Wall("WallRight", {kWallX + 0.5f, 0, 0}, {0.5f, 9});
    wallRight->wallRight = true;
    for (game::WallController* w : {wallTop, wallBottom}) {
      w->posMove.push_back(Point("PosLeft", w->gameObject(), {}));
      w->posMove.push_back(Point("PosRight", w->gameObject(), {}));
    }
    lm->wallTop = wallTop;
    lm->wallBottom = wallBottom;
    lm->wallLeft = wallLeft->gameObject();
    lm->wallRight = wallRight->gameObject();

    for (int i = 0; i < kSlots; ++i) {
      eng::GameObject* slot = engine->CreateObject("Park" + std::to_string(i));
      slot->SetPosition({SlotX(i), 11, 0});
      auto* park = slot->AddComponent<game::ParkManager>();
      park->levelManager = lm;
      park->indexPark = i;
      park->parkVip = i == 0;
      park->sprite = slot->AddComponent<eng::SpriteRenderer>();
      eng::GameObject* label = engine->CreateObject("NamePark", slot);
      label->AddComponent<eng::SpriteRenderer>();
      engine->CreateObject("Sign", label);
      park->namePark = label;
      park->posMovePark.push_back(Point("Move0", slot, {0, -1, 0}));
      park->posMovePark.push_back(Point("Move1", slot, {0, 0, 0}));
      park->posDonePark.push_back(Point("Done0", slot, {0, 2, 0}));
      park->posDonePark.push_back(Point("Done1", slot, {0, 5, 0}));
      parks.push_back(park);
      lm->listPark.push_back(park);
    }
    engine->EndBatch();

    // The game flow's own first frame would load a level scene; the rig is the level.
    gm->SetEnabled(false);
    gm->levelNow = 2;
    lm->LoadLevel(0);  // slots 1-4 open and free, the VIP slot closed, corner points placed
  }

  game::SnakeManager* BuildSnake(const SnakeDef& d) {
    using namespace game;
    eng::GameObject* root = engine->CreateObject(d.name);
    root->SetTag(std::string(tags::kBotHead));
    root->SetLayer(layers::kSnake);
    root->SetPosition(d.position);
    root->SetEulerAngles({0, 0, d.angle});

    auto* s = root->AddComponent<SnakeManager>();
    s->snakeColor = d.color;
    s->snakeType = d.type;
    s->sumFood = d.sumFood;
    s->bodyStart = d.bodyStart;

    // The capsule covers the head and the visible (coiled) part of the body behind it.
    auto [xStart, dx] = tuning.BodySpacing(d.sumFood);
    float tail = xStart + dx * static_cast<float>(d.bodyStart - 1);  // negative: behind the head
    eng::ShapeDef capsule;
    capsule.kind = eng::ShapeKind::Capsule;
    capsule.center = {tail / 2, 0};
    capsule.halfLength = std::fabs(tail) / 2;
    capsule.radius = kSnakeRadius;
    s->boxBody = root->AddComponent<eng::Collider>(capsule, false);

    eng::GameObject* head = engine->CreateObject("Head", root);
    s->head2D = head->AddComponent<eng::SpriteRenderer>();
    s->animHead = head->AddComponent<eng::Animator>();
    for (const char* state : {"HeadMove", "Head_Idle", "Head_Punch", "Head_Eat"}) {
      eng::AnimClip clip;
      clip.length = 0.3f;
      s->animHead->AddState(state, std::move(clip));
    }
    s->animHead->SetEnabled(false);
    s->headPart = head;
    if (d.tongue) {
      eng::GameObject* tongue = engine->CreateObject("Luoi", head);
      s->animLuoi = tongue->AddComponent<eng::Animator>();
      s->animLuoi->SetEnabled(false);
    }

    s->parentBody = engine->CreateObject("ParentBody", root);
    for (int k = 0; k <= d.sumFood; ++k) engine->CreateObject("Pos" + std::to_string(k), s->parentBody);
    s->posStart = Point("PosStart", root, {1, 0, 0});
    s->posRaycast1 = Point("PosRaycast1", root, {tail / 2, kSnakeRadius * 0.8f, 0});
    s->posRaycast2 = Point("PosRaycast2", root, {tail / 2, -kSnakeRadius * 0.8f, 0});
    s->objArrow = engine->CreateObject("Arrow", root);
    s->objQuestion = engine->CreateObject("Question", root);
    s->objQuestion->SetActive(false);
    return s;
  }
};

}  // namespace snaketest

// The game's board for snake tests, built through the game's own scene builders from the shipped
// tuning: an engine with physics, the interface system and game services (memory store, null
// haptics and sound), the main camera, the game flow, the board with its walls, slots and belt,
// the interface and the sound manager as the boot scene makes them, the snake-part and effect
// templates, and snakes built by the level builder. Scenario tests that need a whole level should
// prefer the app's harness; this rig is for looking at one or two snakes closely.
//
// The board is the shipped one after a level start at 9:16: the side walls on the screen's edges
// (x = -+kBoardHalfWidth), the top wall at `topWallY`, the bottom wall just above the booster bar.
// Slot i (0 = VIP, 1-4 normal, 5-6 for sale) is approached through (slot x, routeY) to its parking
// spot (slot x, parkY) and left through (slot x, exitY).
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShippedTuning.h"
#include "content/LevelFile.h"
#include "content/scene/SceneBuilders.h"
#include "engine/audio/AudioDevice.h"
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

/// What a level file says about one snake.
struct SnakeDef {
  int id = 1;
  eng::Vec3 position{};
  float angle = 0;  // degrees about z; the head faces local +x
  int sumFood = 4;
  int bodyStart = 3;
  game::SnakeType type = game::SnakeType::Normal;
  game::SnakeColor color = game::SnakeColor::Red;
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
    uiSystem = std::make_unique<eng::UiSystem>(*engine);
    uiSystem->SetWindowSize(engine->ScreenWidth(), engine->ScreenHeight());
    haptics = eng::Haptics::CreateNull();
    services.tuning = &tuning;
    services.store = &store;
    services.haptics = haptics.get();
    services.audio = audioDevice.get();
    engine->AddModule(&services);
    engine->GetLog().SetEcho(false);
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
  std::unique_ptr<eng::AudioDevice> audioDevice = eng::AudioDevice::CreateNull();
  game::GameServices services;
  EffectLog effects;
  std::unique_ptr<eng::UiSystem> uiSystem;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::Physics> physics;

  content::scene::BootParts boot;
  game::GameManager* gm = nullptr;
  game::LevelManager* lm = nullptr;
  game::UIManager* ui = nullptr;
  game::AudioManager* audio = nullptr;
  game::WallController *wallTop = nullptr, *wallBottom = nullptr, *wallLeft = nullptr, *wallRight = nullptr;
  std::vector<game::ParkManager*> parks;
  game::DataLevel* dataLevel = nullptr;

  // --- Building ----------------------------------------------------------------------------------

  /// One snake, built by the level builder in its own creation batch (as a level scene would).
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
    eng::GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    auto* rt = canvas->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    canvas->AddComponent<eng::UiImage>();
    engine->GetInput().PointerMoved(kBoardCentre);
  }

  /// Taps a snake directly (the tap dispatch itself belongs to the game flow).
  static void Tap(game::SnakeManager* s) { s->Check_Snake_Move(); }

  /// World position of a slot's parking spot.
  eng::Vec3 SlotSpot(int i) const { return parks[static_cast<size_t>(i)]->posMovePark.back()->Position(); }
  /// The x of slot i.
  float SlotX(int i) const { return tuning.slots[static_cast<size_t>(i)].x; }

  /// Number of snakes a haptic kind was pulsed for so far.
  int Pulses(eng::HapticKind kind) const {
    int n = 0;
    for (auto k : haptics->Pulses()) n += k == kind;
    return n;
  }

 private:
  // A window point over the board, clear of the interface.
  static constexpr eng::Vec2 kBoardCentre{270, 480};

  void RegisterTemplates() {
    namespace scene = content::scene;
    scene::RegisterSnakeTemplates(*engine);
    scene::RegisterEffectTemplates(*engine);
    scene::RegisterPanels(*engine);
    // Effects are pooled; the rig records where each one was asked for.
    for (auto [name, list] :
         {std::pair{"EffStoneBreak", &EffectLog::stoneBreak}, std::pair{"EffSnakeHit", &EffectLog::snakeHit},
          std::pair{"EffCoin", &EffectLog::coin}}) {
      eng::TemplateFactory shipped = content::scene::EffectTemplate(name);
      engine->RegisterTemplate(name, [this, shipped, list = list](eng::Engine& e) {
        eng::GameObject* o = shipped(e);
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

  void BuildBoot() {
    namespace scene = content::scene;
    engine->BeginBatch();
    boot.camera = scene::BuildCamera(*engine, tuning);
    boot.gameManager = scene::BuildGameFlow(*engine);
    boot.board = scene::BuildBoard(*engine, tuning, boot.gameManager, boot.camera);
    boot.slots = scene::BuildSlots(*engine, tuning, boot.board.levelManager);
    boot.belt = scene::BuildBelt(*engine, tuning, boot.board.levelManager);
    boot.ui = scene::BuildInterface(*engine, boot.gameManager, boot.board.levelManager);
    boot.audio = scene::BuildAudio(*engine, nullptr);
    engine->EndBatch();
    gm = boot.gameManager;
    lm = boot.board.levelManager;
    ui = boot.ui;
    audio = boot.audio;
    wallTop = boot.board.wallTop;
    wallBottom = boot.board.wallBottom;
    wallLeft = boot.board.wallLeft;
    wallRight = boot.board.wallRight;
    parks = boot.slots.parks;
    engine->GetInput().PointerMoved(kBoardCentre);

    // The game flow's own first frame would load a level scene; the rig is the level.
    gm->SetEnabled(false);
    gm->levelNow = 2;
    lm->LoadLevel(0);  // slots 1-4 open and free, the others closed, walls on the screen's edges
  }

  game::SnakeManager* BuildSnake(const SnakeDef& d) {
    content::SnakeDef def;
    def.id = d.id;
    def.position = d.position;
    def.angle = d.angle;
    def.size = d.sumFood;
    def.bodyStart = d.bodyStart;
    def.kind = d.type;
    def.color = d.color;
    return content::scene::BuildSnake(*engine, def, tuning);
  }
};

}  // namespace snaketest

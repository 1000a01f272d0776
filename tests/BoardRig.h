// The game's board for the board, belt, food-plan and level-content tests, built through the
// game's own scene builders from the shipped tuning: a seeded engine with a memory store and a null
// audio device, the main camera, the game flow (kept from loading scenes), the board with its
// planner, walls, slots and belt as the boot scene makes them, the snake-part and effect templates,
// and optionally the interface (with the panels) and the sound manager (with the game's sounds).
// Snakes are plain components on hidden objects: the board reads their flags and nothing else.
//
// The shipped board: slots 0 (VIP), 1-4 (normal) and 5-6 (for sale); a belt whose foods appear at
// `posInsFood` and ride to its one path point; side walls at -+kBoardHalfWidth until an interface
// moves them to the screen's edges, the bottom wall at kBoardBottomY, the top wall at `topWallY`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShippedSounds.h"
#include "ShippedTuning.h"
#include "content/scene/SceneBuilders.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/WallController.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/UIManager.h"

namespace boardtest {

inline constexpr float kFrame = 1.0f / 60.0f;

struct RigOptions {
  bool withUi = false;
  bool withAudio = false;
  uint64_t seed = 12345;
  /// Changes the rig's copy of the shipped tuning before the board is built (a derived fixture).
  std::function<void(game::Tuning&)> tune;
};

class BoardRig {
 public:
  game::Tuning tuning = testrig::ShippedTuning();  // a test may change its copy
  // Declared before the engine: they must outlive it.
  eng::MemoryStore store;
  eng::SpriteLibrary sprites;  // stand-ins for the food pictures, so a food's look can be told apart
  game::GameServices services;
  std::unique_ptr<eng::AudioDevice> audioDevice = eng::AudioDevice::CreateNull();

  eng::Engine engine;
  eng::Physics physics{engine};
  std::unique_ptr<eng::UiSystem> uiSystem;  // with the interface, as the game has it

  content::scene::BoardParts board;
  content::scene::SlotParts slots;
  content::scene::BeltParts belt;
  game::GameManager* gm = nullptr;
  game::LevelManager* lm = nullptr;
  game::RefreshDataLoadlevel* planner = nullptr;
  game::UIManager* ui = nullptr;
  game::AudioManager* audio = nullptr;
  eng::Camera* cam = nullptr;
  std::vector<game::ParkManager*> parks;
  game::WallController* wallTop = nullptr;
  game::WallController* wallBottom = nullptr;
  eng::GameObject* wallLeft = nullptr;
  eng::GameObject* wallRight = nullptr;
  eng::GameObject* tutVip = nullptr;
  eng::GameObject* posInsFood = nullptr;
  std::vector<eng::GameObject*> beltPoints;
  eng::TextRenderer* counter = nullptr;
  eng::Animator* beltAnim = nullptr;

  explicit BoardRig(RigOptions options = {}) : engine(options.seed, true) {
    tuning.exportLevel = true;  // never load a level scene by itself
    if (options.tune) options.tune(tuning);
    for (int c = 0; c < game::kColorCount; ++c) {
      eng::Sprite s;
      s.name = "food/" + std::to_string(c);
      sprites.Add(std::move(s));
    }
    services.tuning = &tuning;
    services.store = &store;
    services.audio = audioDevice.get();
    services.sprites = &sprites;
    engine.AddModule(&services);
    engine.GetLog().SetEcho(false);
    if (options.withUi) {
      uiSystem = std::make_unique<eng::UiSystem>(engine);
      uiSystem->SetWindowSize(engine.ScreenWidth(), engine.ScreenHeight());
    }

    namespace scene = content::scene;
    scene::RegisterSnakeTemplates(engine);
    scene::RegisterEffectTemplates(engine);
    if (options.withUi) scene::RegisterPanels(engine);
    engine.BeginBatch();
    cam = scene::BuildCamera(engine, tuning);
    gm = scene::BuildGameFlow(engine);
    board = scene::BuildBoard(engine, tuning, gm, cam);
    lm = board.levelManager;
    slots = scene::BuildSlots(engine, tuning, lm);
    belt = scene::BuildBelt(engine, tuning, lm);
    if (options.withUi) ui = scene::BuildInterface(engine, gm, lm);
    if (options.withAudio) audio = scene::BuildAudio(engine, &testrig::ShippedSounds());
    engine.EndBatch();
    gm->levelNow = 2;  // past the tutorial level

    planner = board.planner;
    parks = slots.parks;
    wallTop = board.wallTop;
    wallBottom = board.wallBottom;
    wallLeft = board.wallLeft->gameObject();
    wallRight = board.wallRight->gameObject();
    tutVip = slots.vipHint;
    posInsFood = belt.start;
    beltPoints = belt.path;
    counter = belt.counter;
    beltAnim = lm->animBangChuyen;
  }

  /// The stand-in picture of food colour index `c` (0-9).
  const eng::Sprite* FoodSprite(int c) const { return sprites.Find("food/" + std::to_string(c)); }

  /// Runs frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  /// Runs frames until `done` holds (at most `limit` frames); true when it held.
  template <class Pred>
  bool RunUntil(Pred done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine.Frame(kFrame);
    }
    return done();
  }

  /// A snake on a hidden object (no body is built): only its fields matter to the board.
  game::SnakeManager* Snake(game::SnakeColor color, int size = 4, eng::Vec3 at = {}) {
    eng::GameObject* obj = engine.CreateObject("Snake" + std::to_string(++snakeCount_));
    obj->SetActive(false);
    obj->SetPosition(at);
    auto* s = obj->AddComponent<game::SnakeManager>();
    s->snakeColor = color;
    s->sumFood = size;
    s->gameManager = gm;
    s->id = snakeCount_;
    return s;
  }
  /// A snake sent to `slot` and standing in it.
  game::SnakeManager* ParkedSnake(game::SnakeColor color, int slot, int size = 4) {
    game::SnakeManager* s = Snake(color, size, {static_cast<float>(slot), 8, 0});
    lm->ParkUsed(slot);
    s->indexParkUse = slot;
    s->stage.Put(game::Stage::Parked);
    lm->listSnake.push_back(s);
    return s;
  }

  /// Level content that only holds a solution order (its own creation steps do not run).
  game::DataLevel* Content(const std::vector<game::SnakeManager*>& order) {
    if (!content_) {
      eng::GameObject* obj = engine.CreateObject("Content");
      obj->SetActive(false);
      content_ = obj->AddComponent<game::DataLevel>();
    }
    content_->Lst_CoilRushs_Succes = order;
    content_->listSnake = order;
    gm->dataLevel = content_;
    if (!lm->parentFood) lm->parentFood = engine.CreateObject("ParrentFood");
    return content_;
  }

  /// Board set-up and a laid belt for this solution order; the belt is moving afterwards.
  void LayBelt(const std::vector<game::SnakeManager*>& order) {
    Content(order);
    lm->LoadLevel(0);
    lm->LoadDataFoodStart();
  }

  /// Puts every food at the belt's end: the front one arrived, the belt stopped.
  void ArriveBelt() {
    RunUntil([&] { return !lm->onMoveBangChuyen_Food; });
  }

  /// Sets the first `n` foods of the belt to `color` (the plan is random within a turn).
  void PaintFoods(std::vector<game::SnakeColor> colors) {
    for (size_t i = 0; i < colors.size() && i < lm->listFood.size(); ++i)
      lm->listFood[i]->LoadDataColor(colors[i], lm->listFood[i]->imgIcon->sortingOrder);
  }

  bool PanelShown(const std::string& name) const {
    if (!ui) return false;
    for (const std::string& p : ui->ShownPanels())
      if (p == name) return true;
    return false;
  }

  int CountPlays(const std::string& clip) const {
    int n = 0;
    for (const auto& r : audioDevice->History())
      if (r.clip == clip) ++n;
    return n;
  }

 private:
  int snakeCount_ = 0;
  game::DataLevel* content_ = nullptr;
};

}  // namespace boardtest

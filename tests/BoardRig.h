// A small board built by hand for the board, belt, food-plan and level-content tests: a seeded
// engine with a memory store and a null audio device, the game-flow singleton (kept from loading
// scenes), the board with its planner, six slots (0 VIP, 1-4 normal, 5 for sale), four walls, a
// belt of three path points, a food template, and optionally the interface singleton.
// Snakes are plain components on hidden objects: the board reads their flags and nothing else.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ShippedTuning.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "engine/store/MemoryStore.h"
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
};

class BoardRig {
 public:
  game::Tuning tuning = testrig::ShippedTuning();  // a test may change its copy
  // Declared before the engine: they must outlive it.
  eng::MemoryStore store;
  game::GameServices services;
  std::unique_ptr<eng::AudioDevice> audioDevice = eng::AudioDevice::CreateNull();
  std::unique_ptr<eng::AudioSource> soundSource;
  eng::AudioClip winClip;
  std::array<eng::Sprite, game::kColorCount> foodSprites;

  eng::Engine engine;
  eng::Physics physics{engine};

  game::GameManager* gm = nullptr;
  game::LevelManager* lm = nullptr;
  game::RefreshDataLoadlevel* planner = nullptr;
  game::UIManager* ui = nullptr;
  game::AudioManager* audio = nullptr;
  eng::Camera* cam = nullptr;
  std::array<game::ParkManager*, 6> parks{};
  game::WallController* wallTop = nullptr;
  game::WallController* wallBottom = nullptr;
  eng::GameObject* wallLeft = nullptr;
  eng::GameObject* wallRight = nullptr;
  eng::GameObject* tutVip = nullptr;
  eng::GameObject* posInsFood = nullptr;
  std::vector<eng::GameObject*> beltPoints;
  eng::TextRenderer* counter = nullptr;
  eng::Animator* beltAnim = nullptr;
  std::vector<eng::GameObject*> titles;

  explicit BoardRig(RigOptions options = {}) : engine(options.seed, true) {
    tuning.exportLevel = true;  // never load a level scene by itself
    services.tuning = &tuning;
    services.store = &store;
    engine.AddModule(&services);
    engine.GetLog().SetEcho(false);
    for (int c = 0; c < game::kColorCount; ++c)
      foodSprites[static_cast<size_t>(c)].name = "food" + std::to_string(c);
    RegisterFoodTemplate();

    eng::GameObject* camObj = engine.CreateObject("Main Camera");
    camObj->SetPosition({0, 0, -10});
    cam = camObj->AddComponent<eng::Camera>();
    eng::Camera::SetMain(cam);

    gm = engine.CreateObject("GameManager")->AddComponent<game::GameManager>();
    gm->levelNow = 2;  // past the tutorial level

    if (options.withUi) MakeUi();
    if (options.withAudio) MakeAudio();
    MakeBoard();
  }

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
    s->goPark = true;
    s->doneMovePark = true;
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
  void RegisterFoodTemplate() {
    engine.RegisterTemplate("Food", [this](eng::Engine& e) {
      eng::GameObject* obj = e.CreateObject("Food");
      auto* sr = obj->AddComponent<eng::SpriteRenderer>();
      auto* food = obj->AddComponent<game::FoodManager>();
      food->imgIcon = sr;
      for (auto& s : foodSprites) food->sprites.push_back(&s);
      return obj;
    });
    for (const std::string* path : {&game::KeySave::path_PannelWin, &game::KeySave::path_PannelLose,
                                    &game::KeySave::path_PannelUnlockSlot}) {
      engine.RegisterTemplate(*path, [](eng::Engine& e) { return e.CreateObject("Panel"); });
    }
  }

  void MakeUi() {
    engine.BeginBatch();
    eng::GameObject* obj = engine.CreateObject("UI");
    ui = obj->AddComponent<game::UIManager>();
    ui->gameManager = gm;
    ui->posLeft = engine.CreateObject("posLeft", obj);
    ui->posRight = engine.CreateObject("posRight", obj);
    ui->posBottom = engine.CreateObject("posBottom", obj);
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* t = engine.CreateObject("title" + std::to_string(i), obj);
      t->SetActive(false);
      titles.push_back(t);
    }
    ui->objTitle = titles;
    engine.EndBatch();
  }

  void MakeAudio() {
    soundSource = std::make_unique<eng::AudioSource>(audioDevice.get(), "sound");
    winClip.name = "sound_Win";
    winClip.channels = 1;
    winClip.pcm.assign(441, 0);
    audio = engine.CreateObject("Audio")->AddComponent<game::AudioManager>();
    audio->sourceSound = soundSource.get();
    audio->sound_Win = &winClip;
  }

  void MakeBoard() {
    engine.BeginBatch();
    eng::GameObject* board = engine.CreateObject("Board");
    lm = board->AddComponent<game::LevelManager>();
    planner = board->AddComponent<game::RefreshDataLoadlevel>();
    planner->gameManager = gm;
    planner->levelManager = lm;
    lm->refresData = planner;
    lm->gameManager = gm;
    lm->mainCam = cam;
    gm->levelManager = lm;
    if (ui) ui->levelManager = lm;

    // Walls: the side walls at the screen edges of a 9:16 view of size 10, top and bottom with
    // their two corner points.
    wallLeft = engine.CreateObject("WallLeft", board);
    wallLeft->SetPosition({-5.6f, 0, 0});
    wallRight = engine.CreateObject("WallRight", board);
    wallRight->SetPosition({5.6f, 0, 0});
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* w = engine.CreateObject(i == 0 ? "WallTop" : "WallBottom", board);
      w->SetPosition({0, i == 0 ? 6.0f : -7.0f, 0});
      auto* wc = w->AddComponent<game::WallController>();
      wc->wallTop = i == 0;
      wc->wallBottom = i == 1;
      wc->posMove = {engine.CreateObject("Corner0", w), engine.CreateObject("Corner1", w)};
      (i == 0 ? wallTop : wallBottom) = wc;
    }
    lm->wallTop = wallTop;
    lm->wallBottom = wallBottom;
    lm->wallLeft = wallLeft;
    lm->wallRight = wallRight;

    tutVip = engine.CreateObject("TutParkVip", board);
    lm->tut_ParkVip = tutVip;

    for (int i = 0; i < 6; ++i) {
      eng::GameObject* p = engine.CreateObject("Park" + std::to_string(i), board);
      p->SetPosition({-4.0f + 1.6f * static_cast<float>(i), 8, 0});
      auto* sr = p->AddComponent<eng::SpriteRenderer>();
      eng::ShapeDef box;
      box.kind = eng::ShapeKind::Box;
      box.halfExtents = {0.7f, 0.7f};
      p->AddComponent<eng::Collider>(box, true);
      auto* park = p->AddComponent<game::ParkManager>();
      park->levelManager = lm;
      park->indexPark = i;
      park->parkVip = i == 0;
      park->parkVideo = i >= 5;
      park->sprite = sr;
      park->namePark = engine.CreateObject("Label", p);
      park->namePark->AddComponent<eng::SpriteRenderer>();
      engine.CreateObject("Tap", park->namePark);
      parks[static_cast<size_t>(i)] = park;
      lm->listPark.push_back(park);
    }

    // The belt: from the right wall's side towards its end, three points.
    posInsFood = engine.CreateObject("PosInsFood", board);
    posInsFood->SetPosition({4, 9.5f, 0});
    for (float x : {2.0f, 0.0f, -2.0f}) {
      eng::GameObject* pt = engine.CreateObject("BeltPoint", board);
      pt->SetPosition({x, 9.5f, 0});
      beltPoints.push_back(pt);
    }
    lm->posInsFood = posInsFood;
    lm->posFoodMove = beltPoints;
    counter = engine.CreateObject("SumFood", board)->AddComponent<eng::TextRenderer>();
    lm->txtSumFood = counter;
    beltAnim = engine.CreateObject("Belt", board)->AddComponent<eng::Animator>();
    beltAnim->SetEnabled(false);
    lm->animBangChuyen = beltAnim;
    lm->parentFood = engine.CreateObject("ParrentFood");
    engine.EndBatch();
  }

  int snakeCount_ = 0;
  game::DataLevel* content_ = nullptr;
};

}  // namespace boardtest

// GameManager: boot, the level sequence, loading behind the transition, taps, coins, effects,
// the level-1 tutorial and the skin look-ups.
//
// Index: helpers - boot (Awake, Start) - level load and loop (LoadLevel, Delay_LoadLevel,
// LevelToScene) - transition (Show_Transition, DelayHiddenTrasition, Delay_Transition) - taps
// (Update, IsOverUI, On_Off_HandVideo) - coins (Convert_Coin, Change_Value_Coin, SaveLevel) - play
// state (StartGame, PauseLevel, ContinueLevel, _Reset) - effects - tutorial (Show_Tut) - skins.
#include "game/gameplay/GameManager.h"

#include "game/core/StoredValue.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/analytics/Tidewave_Api.h"
#include "game/audio/AudioManager.h"
#include "game/core/Actions.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/UIManager.h"

namespace game {

GameManager* GameManager::Of(eng::Engine& engine) {
  GameServices* services = GameServices::Find(engine);
  return services ? services->gameManager : nullptr;
}

namespace {

// Loads shorter than this run behind the transition overlay; longer ones (the boot load) run
// under the loading screen.
constexpr float kTransitionBelowSeconds = 2;
// The covered screen is held this much longer than the load takes.
constexpr float kTransitionExtraHold = 0.2f;
// Tap ripples and the cheat hand sit this far in front of the main camera.
constexpr float kPointerDepth = 9;

// Picks the size family of a skin record: 4 and 6 their own, anything else the 10 family.
template <class T>
const T& Family(int indexType, const T& four, const T& six, const T& ten) {
  return indexType == 4 ? four : indexType == 6 ? six : ten;
}

// The element at i, or at 0 when i is out of range; null when the list is empty.
template <class T>
const T* AtOrFirst(const std::vector<T>& list, int i) {
  if (list.empty()) return nullptr;
  return (i >= 0 && static_cast<size_t>(i) < list.size()) ? &list[static_cast<size_t>(i)] : &list[0];
}

}  // namespace

eng::Store* GameManager::Store() const {
  GameServices* services = GameServices::Find(GetEngine());
  return services ? services->store : nullptr;
}

// --- Boot -----------------------------------------------------------------------------------------

void GameManager::Awake() {
  if (GameServices* services = GameServices::Find(GetEngine())) services->gameManager = this;
  actions::Bind(GetEngine().GetInput());
  eng::Log* log = &GetEngine().GetLog();
  if (eng::Store* store = Store()) {
    levelNow = ReadStored(*store, KeySave::levelNow, 1, 1, kMaxLevel, log);
    valueCoin = ReadStored(*store, KeySave::valueCoin, 0, 0, kMaxCoins, log);
  }
  GetEngine().SetTargetFrameRate(60);
  if (eng::Store* store = Store()) {
    indexSkin = ReadStored(*store, KeySave::index_Skin, 0, 0, kMaxSkin, log);
    colorBlindMode = ReadStored(*store, KeySave::colorBlindMode, 0, 0, 1, log) != 0;
  }
  GetEngine().DontDestroyOnLoad(gameObject());
}

const Tuning& GameManager::Tune() const {
  return TuningOf(GetEngine());
}

void GameManager::Start() {
  if (!Tune().exportLevel) LoadLevel(Tune().timeLoading);
}

GameManager::~GameManager() {
  if (GameServices* services = GameServices::Find(GetEngine()); services && services->gameManager == this)
    services->gameManager = nullptr;
}

// --- Level load and loop --------------------------------------------------------------------------

void GameManager::LoadLevel(float timeLoading) {
  StartSequence(Delay_LoadLevel(timeLoading));
}

int GameManager::LevelToScene(int levelNow, int sumLevel, int levelStartLoop) {
  // A level number below 1 (a damaged store, a cheat jump to 0) plays level 1: never the boot
  // scene, never a build index that does not exist.
  levelNow = std::max(levelNow, 1);
  sumLevel = std::max(sumLevel, 1);
  levelStartLoop = std::clamp(levelStartLoop, 1, sumLevel);
  if (levelNow <= sumLevel) return levelNow;
  const int loopLength = sumLevel - levelStartLoop + 1;
  const int r = (levelNow - sumLevel) % loopLength;
  return r == 0 ? sumLevel : levelStartLoop - 1 + r;
}

eng::Sequence GameManager::Delay_LoadLevel(float timeLoading) {
  ContinueLevel();
  onMoveBangChuyen = true;
  startGame = Tune().exportLevel;
  if (levelNow < 1) {
    GetEngine().GetLog().Warn("level number " + std::to_string(levelNow) + " is below 1; playing level 1");
    levelNow = 1;
  }
  if (Tidewave_Api::Of(GetEngine())) Tidewave_Api::Of(GetEngine())->LevelStart(levelNow);
  levelLoad = LevelToScene(levelNow, Tune().sumLevel, Tune().levelStartLoop);
  if (timeLoading < kTransitionBelowSeconds) Show_Transition(false, timeLoading + kTransitionExtraHold);

  std::shared_ptr<eng::AsyncSceneLoad> load = GetEngine().LoadSceneAsync(levelLoad);
  load->allowSceneActivation = false;
  levelLoading_ = load;
  levelError_.clear();
  if (load->failed) {
    // The level file went bad after the start-up check: say so and offer a way on, rather than
    // leave the player on the loading screen or the last board.
    levelError_ = load->error;
    if (UIManager* ui = UIManager::Of(GetEngine())) {
      // The HUD names the level that cannot be played, not the one played before it.
      if (ui->txtLevel) ui->txtLevel->text = "LEVEL " + std::to_string(levelNow);
      ui->ShowMessage(levelError_);
    }
    co_return;
  }
  float time = 0;
  while (time < timeLoading) {
    time += GetEngine().DeltaTime();
    co_await eng::NextFrame();
  }
  load->allowSceneActivation = true;

  // The scene activates at the start of the next frame. Play music once the level is up (the
  // music goes on across levels rather than restarting at each one).
  co_await eng::NextFrame();
  if (!load->isDone || load->failed) co_return;  // replaced by a later load, or the engine said why
  if (AudioManager* audio = AudioManager::Of(GetEngine()))
    if (!audio->IsPlayingMusic(false)) audio->PlayMusic(false);
}

bool GameManager::LoadingLevel() const {
  return levelLoading_ && !levelLoading_->isDone;
}

// --- Transition -----------------------------------------------------------------------------------

void GameManager::Show_Transition(bool onLoadScene, float timeDelay) {
  if (levelManager && levelManager->refresData) levelManager->refresData->StopAllSequences();
  timeDelayTransition = timeDelay;
  loadScene = onLoadScene;
  if (animTransition) {
    animTransition->speed = 1;
    animTransition->Play("transitions1");
  }
}

void GameManager::DelayHiddenTrasition() {
  StartSequence(Delay_Transition());
}

eng::Sequence GameManager::Delay_Transition() {
  // Only a level scene is rebuilt: rebuilding the boot scene would make a second set of the
  // run-wide singletons.
  if (loadScene && GetEngine().ActiveScene() >= 1) GetEngine().ReloadActiveScene();
  if (animTransition) animTransition->speed = 0;
  co_await eng::Seconds(timeDelayTransition);
  if (animTransition) animTransition->speed = 1;
}

// --- Taps -----------------------------------------------------------------------------------------

bool GameManager::IsOverUI() const {
  eng::UiSystem* ui = eng::UiSystem::Of(GetEngine());
  return ui && ui->IsPointerOverUi(GetEngine().GetInput().PointerPosition());
}

void GameManager::Update() {
  eng::Engine& engine = GetEngine();
  eng::Input& input = engine.GetInput();
  const eng::Vec2 pointer = input.PointerPosition();
  eng::Camera* camera = eng::Camera::Main(GetEngine());

  if (input.PointerWentDown()) {
    if (IsOverUI()) return;  // the interface has this tap, cheat cursor included
    if (onCheat && objHandVideo) objHandVideo->Play("handvideoclick");
    TapBoard(pointer);
  }

  if (onCheat && objHandVideo) {
    if (input.ActionWentDown(actions::kCheatHand)) {
      On_Off_HandVideo();
      input.SetCursorVisible(!objHandVideo->gameObject()->ActiveSelf());
    }
    if (camera) objHandVideo->gameObject()->SetPosition(camera->ScreenToWorld(pointer, kPointerDepth));
  }
}

void GameManager::TapBoard(eng::Vec2 screen) {
  eng::Engine& engine = GetEngine();
  eng::Camera* camera = eng::Camera::Main(engine);
  if (!camera) return;
  if (eng::GameObject* ripple = engine.Pool().Spawn(effDown, camera->ScreenToWorld(screen, kPointerDepth)))
    engine.Pool().Despawn(ripple, 1);
  if (eng::Physics* physics = eng::Physics::Of(engine)) {
    auto hit = physics->SphereCast(*camera, screen, Tune().r_SphereCast, Tune().dis_SphereCast,
                                   Tune().layer_SphereCast);
    if (hit && hit->collider)
      if (auto* snake = hit->collider->gameObject()->GetComponent<SnakeManager>()) snake->Check_Snake_Move();
  }
}

bool GameManager::TapScreen(eng::Vec2 screen) {
  eng::UiSystem* ui = eng::UiSystem::Of(GetEngine());
  if (ui && ui->IsPointerOverUi(screen)) return false;
  TapBoard(screen);
  return true;
}

void GameManager::On_Off_HandVideo() {
  if (!objHandVideo) return;
  eng::GameObject* hand = objHandVideo->gameObject();
  hand->SetActive(!hand->ActiveSelf());
}

// --- Coins and progress ---------------------------------------------------------------------------

std::string GameManager::Convert_Coin(int coin) {
  std::string s = std::to_string(coin);
  if (coin < 1000) return s;
  const size_t k = coin < 10000 ? 1 : coin < 100000 ? 2 : coin < 1000000 ? 3 : 4;
  s.insert(k, ".");
  return s;
}

void GameManager::Change_Value_Coin(int value) {
  // Saturating, so a huge reward cannot wrap the wallet negative.
  valueCoin = SaturatingAdd(valueCoin, value, 0, kMaxCoins);
  if (eng::Store* store = Store()) store->SetInt(KeySave::valueCoin, valueCoin);
}

void GameManager::SaveLevel() {
  // The last level number stays the last: stored progress never wraps back to level 1.
  levelNow = SaturatingAdd(levelNow, 1, 1, kMaxLevel);
  if (eng::Store* store = Store()) store->SetInt(KeySave::levelNow, levelNow);
}

// --- Play state -----------------------------------------------------------------------------------

void GameManager::StartGame() {
  if (!startGame) startGame = true;
}

void GameManager::PauseLevel() {
  speedPauseGame = 0;
  GetEngine().Tweens().PauseAll();
}

void GameManager::ContinueLevel() {
  speedPauseGame = 1;
  GetEngine().Tweens().PlayAll();
}

void GameManager::_Reset() {
  onMoveBangChuyen = true;
  startGame = false;
}

// --- Effects --------------------------------------------------------------------------------------

void GameManager::SpawnEffect(const std::string& name, eng::Vec3 position, float backAfter) {
  eng::ObjectPool& pool = GetEngine().Pool();
  if (eng::GameObject* effect = pool.Spawn(name, position)) pool.Despawn(effect, backAfter);
}

void GameManager::ShowEffCoin(eng::Vec3 position) {
  SpawnEffect(effCoin, position, 0.99f);
}

void GameManager::Play_Eff_SnakeHit(eng::Vec3 position) {
  position.z -= 1;  // in front of the snakes
  SpawnEffect(effSnakeHit, position, 1);
}

void GameManager::Play_Eff_StoneBreak(eng::Vec3 position) {
  SpawnEffect(eff_StoneBreak_Ins, position, 1);
}

// --- Tutorial -------------------------------------------------------------------------------------

void GameManager::Show_Tut() {
  if (levelNow != 1) return;
  eng::Store* store = Store();
  if (!store || ReadStored(*store, KeySave::done_Tut, 0, 0, 1, &GetEngine().GetLog()) != 0) return;
  if (!dataLevel) return;

  SnakeManager* next = nullptr;
  for (SnakeManager* snake : dataLevel->listSnake) {
    if (!snake) continue;
    snake->canClick = false;
    if (!next) next = snake;
  }
  // The hand goes to the first board snake in the level's solution order: the board's own first
  // snake may be blocked (a level whose snakes are not listed in solving order), and with every
  // other snake held that would leave nothing to tap. On a level listed in solving order, as the
  // shipped first level is, the two are the same snake.
  for (SnakeManager* snake : dataLevel->Lst_CoilRushs_Succes)
    if (snake && std::find(dataLevel->listSnake.begin(), dataLevel->listSnake.end(), snake) !=
                     dataLevel->listSnake.end()) {
      next = snake;
      break;
    }
  eng::ObjectPool& pool = GetEngine().Pool();
  if (!next) {
    if (objTut) pool.Despawn(objTut.Get());
    objTut = {};
    store->SetInt(KeySave::done_Tut, 1);
    return;
  }
  const eng::Vec3 at = next->gameObject()->Position();
  if (!objTut) objTut = pool.Spawn(objTutIns, at);
  next->canClick = true;
  if (objTut) objTut->SetPosition(at);
}

// --- Skins ----------------------------------------------------------------------------------------

const eng::Sprite* GameManager::Get_Spr_Skin(bool head, int indexColor, int indexBody, int indexType) const {
  // A stored skin index or a colour index out of range falls back to skin 0 / colour 0. In
  // colour-blind mode the marked sets stand in for the plain ones (when the scene has them).
  if (head) {
    const SkinHead& family = Family(indexType, skinHead_4, skinHead_6, skinHead_10);
    const auto& sets =
        colorBlindMode && !family.listSkinMarked.empty() ? family.listSkinMarked : family.listSkin;
    const SpriteSkin* set = AtOrFirst(sets, indexSkin);
    if (!set) return nullptr;
    const eng::Sprite* const* sprite = AtOrFirst(set->sprSkin, indexColor);
    return sprite ? *sprite : nullptr;
  }
  const SkinBody& family = Family(indexType, skinBody_4, skinBody_6, skinBody_10);
  const auto& sets =
      colorBlindMode && !family.listSkinMarked.empty() ? family.listSkinMarked : family.listSkin;
  const ColorSkin* set = AtOrFirst(sets, indexSkin);
  if (!set) return nullptr;
  const SpriteSkin* colour = AtOrFirst(set->colorSkin, indexColor);
  if (!colour || indexBody < 0 || static_cast<size_t>(indexBody) >= colour->sprSkin.size()) return nullptr;
  return colour->sprSkin[static_cast<size_t>(indexBody)];
}

const eng::Sprite* GameManager::Get_Spr_Question(bool head, int indexBody, int indexType) const {
  if (head) return Family(indexType, headQuestion_4, headQuestion_6, headQuestion_10);
  const SpriteSkin& body = Family(indexType, bodyQuestion_4, bodyQuestion_6, bodyQuestion_10);
  if (indexBody < 0 || static_cast<size_t>(indexBody) >= body.sprSkin.size()) return nullptr;
  return body.sprSkin[static_cast<size_t>(indexBody)];
}

}  // namespace game

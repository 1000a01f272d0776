// The content component of one level scene.
//
// Index: creation (Awake, LoadNewColorSnake) - level start (Start, StartSequence, LoadLevel) -
// win test (DoneLevel). The boosters and deferred checks: DataLevelBoosters.cpp.
#include "game/gameplay/DataLevel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GaraManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/WallController.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// The level's colours are dealt out anew in this order (Pink before Gray).
constexpr SnakeColor kDealOrder[] = {
    SnakeColor::Red,  SnakeColor::Yellow, SnakeColor::Green,  SnakeColor::Blue,  SnakeColor::Violet,
    SnakeColor::Pink, SnakeColor::Gray,   SnakeColor::Orange, SnakeColor::Black, SnakeColor::Sky};
}  // namespace

// --- Creation ------------------------------------------------------------------------------------

void DataLevel::Awake() {
  if (!parentFood) parentFood = GetEngine().CreateObject("ParrentFood");

  gameManager = GameManager::Of(GetEngine());
  if (gameManager) gameManager->dataLevel = this;
  levelManager = LevelManager::Of(GetEngine());
  if (levelManager) levelManager->parentFood = parentFood;

  listColorChange.clear();
  const std::vector<SnakeColor>& allColors = TuningOf(GetEngine()).listAllColor;
  listColorRandom.insert(listColorRandom.end(), allColors.begin(), allColors.end());

  for (SnakeColor c : kDealOrder) ListOfColor(c)->clear();
  for (SnakeManager* s : listSnake)
    if (s)
      if (auto* group = ListOfColor(s->snakeColor)) group->push_back(s);

  LoadNewColorSnake();

  if (levelManager)
    levelManager->ChangeSizeCam(changeSizeCam ? sizeCamNew : TuningOf(GetEngine()).minSizeCam);
}

DataLevel::~DataLevel() {
  if (GameManager::Of(GetEngine()) && GameManager::Of(GetEngine())->dataLevel == this)
    GameManager::Of(GetEngine())->dataLevel = nullptr;
}

std::vector<SnakeManager*>* DataLevel::ListOfColor(SnakeColor c) {
  switch (c) {
    case SnakeColor::Red:
      return &listSnake_Red;
    case SnakeColor::Yellow:
      return &listSnake_Yellow;
    case SnakeColor::Green:
      return &listSnake_Green;
    case SnakeColor::Blue:
      return &listSnake_Blue;
    case SnakeColor::Violet:
      return &listSnake_Violet;
    case SnakeColor::Gray:
      return &listSnake_Gray;
    case SnakeColor::Pink:
      return &listSnake_Pink;
    case SnakeColor::Orange:
      return &listSnake_Orange;
    case SnakeColor::Black:
      return &listSnake_Black;
    case SnakeColor::Sky:
      return &listSnake_Sky;
    default:
      return nullptr;
  }
}

void DataLevel::LoadNewColorSnake() {
  for (SnakeColor levelColor : kDealOrder) {
    std::vector<SnakeManager*>& group = *ListOfColor(levelColor);
    if (group.empty()) continue;
    if (listColorRandom.empty()) {
      // The level loader rejects such levels; a level built some other way keeps its own colours.
      if (!colorPoolExhausted_)
        GetEngine().GetLog().Warn("level has more colour groups than colours to deal; group " +
                                  std::string(SnakeColorName(levelColor)) +
                                  " and later keep their level colours");
      colorPoolExhausted_ = true;
      continue;
    }
    int k = GetEngine().Rng().Range(0, static_cast<int>(listColorRandom.size()));
    SnakeColor drawn = listColorRandom[static_cast<size_t>(k)];
    for (SnakeManager* s : group) s->snakeColor = drawn;
    listColorChange.push_back(ColorChange{levelColor, drawn});
    listColorRandom.erase(listColorRandom.begin() + k);
  }
}

// --- Level start ---------------------------------------------------------------------------------

void DataLevel::Start() {
  // The base class's StartSequence is hidden by this class's own sequence of that name.
  eng::Component::StartSequence(StartSequence());
}

eng::Sequence DataLevel::StartSequence() {
  GetEngine().Pool().DespawnAll();
  if (gameManager) {
    gameManager->onMoveBangChuyen = true;
    gameManager->startGame = false;
  }
  if (levelManager) levelManager->LoadLevel(deltaX);
  if (UIManager::Of(GetEngine())) UIManager::Of(GetEngine())->LoadLevel();
  // Taps wait until the belt is laid and its first food has arrived (the belt lifts the lock).
  if (gameManager) gameManager->lockAllSnake = true;

  co_await eng::Seconds(0.1);

  if (levelManager && TuningOf(GetEngine()).levelEatFood) LoadLevel();
}

void DataLevel::LoadLevel() {
  on_UseBooster_Shuffle = false;
  if (!levelManager) return;
  levelManager->LoadDataFoodStart();
  // The conveyor runs where the bottom wall would stand.
  if (levelManager->wallBottom) levelManager->wallBottom->gameObject()->SetActive(listBangChuyen.empty());
}

// --- Win test ------------------------------------------------------------------------------------

bool DataLevel::DoneLevel() const {
  for (const SnakeManager* s : listSnake)
    if (s && !s->stage.Gone()) return false;
  return true;
}

// The boosters and the deferred garage and question checks live in DataLevelBoosters.cpp.

}  // namespace game

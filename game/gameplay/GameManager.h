// The game-wide singleton of the boot scene: stored progress, the level sequence and its loop,
// scene loading behind the transition overlay, the tap dispatch to snakes, the coin wallet, the
// board effects and the level-1 tutorial hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Component.h"
#include "game/gameplay/Types.h"

namespace eng {
struct AsyncSceneLoad;
struct Sprite;
class Store;
}  // namespace eng

namespace game {

class LevelManager;
class DataLevel;
struct Tuning;

/// Skin records: sprite sets filled in by the content.
struct SpriteSkin {
  std::vector<const eng::Sprite*> sprSkin;
};
struct SkinHead {
  std::vector<SpriteSkin> listSkin;        // one per skin set; sprSkin: one head per colour index
  std::vector<SpriteSkin> listSkinMarked;  // the same sets, each colour carrying its mark
};
struct ColorSkin {
  std::vector<SpriteSkin> colorSkin;  // one per colour index; sprSkin: first, middle, tail piece
};
struct SkinBody {
  std::vector<ColorSkin> listSkin;        // one per skin set
  std::vector<ColorSkin> listSkinMarked;  // the same sets, each colour carrying its mark
};

class GameManager : public eng::Component {
 public:
  /// The GameManager of the game `engine` runs (its services publish it when it is created), or null.
  static GameManager* Of(eng::Engine& engine);

  // --- Set in the boot scene -------------------------------------------------------------------
  // The boot values (level sequence, tap cast, snake speeds and spacing) are the game's tuning
  // record: Tune() here, TuningOf(engine) elsewhere.
  LevelManager* levelManager = nullptr;
  eng::Animator* animTransition = nullptr;
  std::string effDown = "EffDown";
  std::string effCoin = "EffCoin";
  std::string effSnakeHit = "EffSnakeHit";
  std::string eff_StoneBreak_Ins = "EffStoneBreak";
  std::string objTutIns = "TutHand";
  eng::Animator* objHandVideo = nullptr;
  eng::GameObject* objFps = nullptr;
  eng::GameObject* objDebug = nullptr;
  std::string bodySnakeIns = "BodySnake";
  SkinHead skinHead_4, skinHead_6, skinHead_10;
  SkinBody skinBody_4, skinBody_6, skinBody_10;
  const eng::Sprite* headQuestion_4 = nullptr;
  const eng::Sprite* headQuestion_6 = nullptr;
  const eng::Sprite* headQuestion_10 = nullptr;
  SpriteSkin bodyQuestion_4, bodyQuestion_6, bodyQuestion_10;

  // --- Run-time state -------------------------------------------------------------------------
  int levelNow = 1;
  int levelLoad = 1;
  int valueCoin = 0;
  int indexSkin = 0;
  /// Colour-blind mode: every colour also shows its mark (stored under KeySave::colorBlindMode; set
  /// it through ColorBlindMode::Set so that what is on the board follows).
  bool colorBlindMode = false;
  DataLevel* dataLevel = nullptr;
  bool startGame = false;
  bool lockAllSnake = false;
  bool onMoveBangChuyen = false;
  float speedPauseGame = 1;
  eng::ObjectRef objTut;
  int indexSlotUnlock = 0;
  bool loadScene = false;
  float timeDelayTransition = 0;
  bool onCheat = false;

  // --- Operations -----------------------------------------------------------------------------
  /// The game's tuning record (see game/core/Tuning.h).
  const Tuning& Tune() const;
  void LoadLevel(float timeLoading);
  void StartGame();
  void PauseLevel();
  void ContinueLevel();
  void SaveLevel();
  void Change_Value_Coin(int value);
  static std::string Convert_Coin(int coin);
  bool IsOverUI() const;
  /// A tap on the board at a window point, as the pointer's: the ripple, then the sphere cast to
  /// the snake under it (which decides whether the tap counts).
  void TapBoard(eng::Vec2 screen);
  /// A tap at a window point that the interface did not take (false when it lies over it): the
  /// keyboard cursor's Enter comes through here, so it taps exactly as a click would.
  bool TapScreen(eng::Vec2 screen);
  void ShowEffCoin(eng::Vec3 position);
  void Play_Eff_SnakeHit(eng::Vec3 position);
  void Play_Eff_StoneBreak(eng::Vec3 position);
  void Show_Tut();
  void Show_Transition(bool onLoadScene, float timeDelay);
  void DelayHiddenTrasition();
  void On_Off_HandVideo();
  void _Reset();
  const eng::Sprite* Get_Spr_Skin(bool head, int indexColor, int indexBody, int indexType) const;
  const eng::Sprite* Get_Spr_Question(bool head, int indexBody, int indexType) const;

  /// The build index of the scene for a level number, with the loop over the tail of the levels.
  /// A level number below 1 counts as level 1 (never the boot scene).
  static int LevelToScene(int levelNow, int sumLevel, int levelStartLoop);

  /// True from the moment a level load has asked for its scene until that scene has activated (or
  /// the load failed): the level on screen is being left, so its result panels must not open.
  bool LoadingLevel() const;
  /// Why the latest level load failed (a level file gone bad while the game runs), empty when it
  /// did not. The message panel shows it and offers the next level or a replay.
  const std::string& LevelError() const { return levelError_; }

  eng::Sequence Delay_LoadLevel(float timeLoading);
  eng::Sequence Delay_Transition();

  // --- Hooks ----------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  ~GameManager() override;

 private:
  /// The run's settings store, or null when no services are plugged in.
  eng::Store* Store() const;
  void SpawnEffect(const std::string& name, eng::Vec3 position, float backAfter);
  /// The scene load of the latest level load (activation done or failed once isDone is set).
  std::shared_ptr<eng::AsyncSceneLoad> levelLoading_;
  std::string levelError_;
};

}  // namespace game

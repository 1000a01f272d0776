// The interface singleton: the heads-up display over the board (level label, coin counter with
// its count-up, booster bar, Auto-play button, title messages, cheat button) and the manager that
// creates each pop-up panel from its template on first use and shows it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace eng {
class Animator;
class CanvasGroup;
class UiImage;
class UiInputField;
class UiLabel;
struct Sprite;
}  // namespace eng

namespace game {

class GameManager;
class LevelManager;

class UIManager : public eng::Component {
 public:
  /// The UIManager of the game `engine` runs (its services publish it when it is created), or null.
  static UIManager* Of(eng::Engine& engine);

  // --- Set in the boot scene -------------------------------------------------------------------
  GameManager* gameManager = nullptr;
  LevelManager* levelManager = nullptr;
  eng::GameObject* parentPannel = nullptr;
  std::vector<eng::GameObject*> objTitle;
  eng::UiLabel* txtLevel = nullptr;
  eng::CanvasGroup* canvasGroup = nullptr;
  eng::GameObject* pannelCheat = nullptr;
  eng::GameObject* pannelWin = nullptr;
  eng::GameObject* pannelLose = nullptr;
  eng::GameObject* pannelSetting = nullptr;
  eng::GameObject* pannelBuyBooster = nullptr;
  eng::GameObject* pannelUnlockSlot = nullptr;
  eng::GameObject* pannelAutoPlay = nullptr;
  eng::GameObject* pannelMessage = nullptr;  // a level that cannot be played (made on first show)
  eng::GameObject* parentBooster = nullptr;
  eng::GameObject* titleAutoPlay = nullptr;
  std::vector<eng::GameObject*> btnBooster;           // 0 Sort, 1 Shuffle, 2 VIP slot; each has a UiImage
  std::array<const eng::Sprite*, 2> sprBtnBooster{};  // 0 usable face, 1 greyed face
  std::array<int, 4> numberBooster{};
  std::vector<eng::UiLabel*> txt_ValueBooster;
  std::vector<eng::GameObject*> objNumber;
  std::vector<eng::GameObject*> objAdd;
  eng::GameObject* btn_AutoPlay = nullptr;  // children 0, 1, 2: its three faces
  eng::UiLabel* txt_Value_Coin = nullptr;
  eng::Animator* anim_LoseCoin = nullptr;
  /// The "Not enough coins" note the coin-shortage feedback shows over every panel (anim_LoseCoin
  /// plays it; hidden otherwise).
  eng::GameObject* objLoseCoin = nullptr;
  eng::UiInputField* txtPass = nullptr;
  eng::UiInputField* txtCoin = nullptr;
  eng::UiInputField* txtLevelCheat = nullptr;
  eng::GameObject* btnCheat = nullptr;
  /// The level export tool panel, opened from the cheat controls (made on first use).
  eng::GameObject* pannelExportLevel = nullptr;
  /// World-space anchors at the left, right and bottom screen edges (the board places its walls
  /// by them). RefreshScreenAnchors() puts them on the edges for the current camera.
  eng::GameObject* posLeft = nullptr;
  eng::GameObject* posRight = nullptr;
  eng::GameObject* posBottom = nullptr;
  /// Where the coin counter sits, for coins flying to it; its animator has a "Scale" pulse.
  eng::GameObject* coinTarget = nullptr;
  eng::Animator* anim_CoinTarget = nullptr;
  /// The fly-to-counter effect template (taken from the pool) and the layer it flies in, between
  /// the HUD and the panels.
  std::string effectUiCoin = "EffectUiCoin";
  eng::GameObject* parentEffect = nullptr;
  const eng::Sprite* sprCoinFly = nullptr;
  /// Gap in canvas px kept between the bottom anchor and the top of the booster bar.
  float bottomAnchorGap = 24;

  // --- Run time -------------------------------------------------------------------------------
  bool on_Hidden_AutoPlay = false;
  bool onUseVipSlot = false;
  int coinOld = 0;
  bool changeTextCoin = false;
  float timeChangeTextCoin = 0;
  int coutShowCheat = 0;
  /// This level's free continue has been taken (one per level; reset by LoadLevel).

  // --- Operations -----------------------------------------------------------------------------
  void LoadLevel();
  void Change_Value_Coin(int value, bool useEff, eng::Vec3 posIns);
  void LoseCoin();
  void LoadDataBooster();
  void StateBooster(int index);
  void OnOffBtnBooster(bool onUse);
  void Hidden_AutoPlay();
  void ShowWin();
  void ShowLose();
  void ShowUnlockSlot();
  void ShowBuyBooster(int index);
  void ShowSetting();
  /// The message panel: `message` says why the level cannot be played; next level or replay.
  void ShowMessage(const std::string& message);
  void ShowAutoPlay();
  void ShowCheat();
  /// One tap on the reveal element (the level label): the third and later taps open the panel.
  void Check_Show_Cheat();
  /// Tests the typed pass code (exact text): right turns cheat mode on, wrong closes the panel.
  void CheckPassCheat();
  /// Grants the typed number of coins (a leading minus deducts), then closes the panel.
  void HackCoin();
  /// Jumps to the typed level behind a 1.0 s transition, without storing it, then closes.
  void LoadLevelCheat();
  /// Opens the level export tool panel.
  void ShowExportLevel();
  /// A field's text as a whole decimal 32-bit integer (a leading minus allowed), or nothing.
  static std::optional<int> ParseInt32(const std::string& text);
  void Replay(bool checkDone);
  void Show_ObjTitle(int index);
  /// A booster button (0 Sort, 1 Shuffle, 2 VIP slot) or the Auto-play purchase (3): refused
  /// silently while the board cannot take it, the shop when none is owned, else used and counted.
  void UseBooster(int index);
  /// Adds `value` boosters of `index` (stored) and `coin` coins (0 or a negative price).
  void ClaimBooster(int value, int index, int coin);
  /// Whether booster 0..2 would change anything on the board now (a Sort needs foods and a snake
  /// to sort for, a Shuffle two snakes to deal between). A press that could not is refused with
  /// a title and costs nothing.
  bool BoosterCanAct(int index) const;
  void OnOffUI();
  /// Places posLeft / posRight on the screen's side edges and posBottom just above the booster
  /// bar (whether or not the bar is shown), through the main camera.
  void RefreshScreenAnchors();
  /// Coins flying from a board point to the coin counter (looks only: the count-up shows the value).
  void Fly_Coin(eng::Vec3 worldPos, int value);
  /// The platform's back action (Esc, Android's back button): closes the panel on top through
  /// its own close button, or, with no panel open, opens the settings panel. A panel without a
  /// close button (a result) stays. Returns true when something was opened or closed.
  bool Back();
  /// The panel drawn on top of the others right now, or null.
  eng::GameObject* TopPanel() const;
  /// Names of the panels shown right now (for the run report).
  std::vector<std::string> ShownPanels() const;

  void Awake() override;
  void Update() override;
  ~UIManager() override;

 private:
  LevelManager* LM() const;
  void CloseSetting();
  eng::GameObject* OpenPanel(eng::GameObject*& field, const std::string& path, eng::GameObject* parent);
  eng::Sequence Delay_Title(int index);
};

}  // namespace game

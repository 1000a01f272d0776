// Index: creation - level start - coins (Change_Value_Coin, the count-up, Fly_Coin, LoseCoin) -
// booster bar (using and crediting boosters: UIManagerBoosters.cpp) - Auto-play button - panels (OpenPanel,
// Show..., Replay, ShownPanels) - titles - screen anchors.
#include "game/ui/UIManager.h"

#include <climits>

#include "game/core/StoredValue.h"
#include "game/ui/PannelMessage.h"
#include "game/ui/PannelSetting.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/render/CameraComponent.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/analytics/Tidewave_Api.h"
#include "game/core/Actions.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/ui/Effect_UI_Manager.h"
#include "game/ui/PannelBuyBooster.h"
#include "game/ui/RippleButton.h"

namespace game {

UIManager* UIManager::Of(eng::Engine& engine) {
  GameServices* services = GameServices::Find(engine);
  return services ? services->uiManager : nullptr;
}

namespace {
// Icons that fly per coin gain, at most (the effect cuts it down to the icons it has, too).
constexpr int kMaxFlyingCoins = 6;
}  // namespace

void UIManager::Awake() {
  // Puts this object where Of() looks it up; it then outlives scene loads, so the same manager
  // serves level after level.
  if (GameServices* services = GameServices::Find(GetEngine())) services->uiManager = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

UIManager::~UIManager() {
  // Clears the entry only if it still points here, so a late destruction cannot wipe out a manager
  // registered after this one.
  if (GameServices* services = GameServices::Find(GetEngine()); services && services->uiManager == this)
    services->uiManager = nullptr;
}

LevelManager* UIManager::LM() const {
  return levelManager ? levelManager : LevelManager::Of(GetEngine());
}

// --- Level start ---------------------------------------------------------------------------------

void UIManager::LoadLevel() {
  GameManager* gm = GameManager::Of(GetEngine());
  onUseVipSlot = false;
  if (GameServices* services = GameServices::Find(GetEngine())) services->freeOffers.Reset();
  int level = gm ? gm->levelNow : 1;
  if (txtLevel) txtLevel->text = "LEVEL " + std::to_string(level);
  // Level 1 does not enter this branch: the Auto-play button, booster bar and title keep whatever
  // state they already had.
  if (level >= 2) {
    if (btn_AutoPlay) btn_AutoPlay->SetActive(true);
    if (parentBooster) parentBooster->SetActive(true);
    if (titleAutoPlay) titleAutoPlay->SetActive(false);
  }
  on_Hidden_AutoPlay = false;
  // Child 0 is the face at level start, child 1 the one Hidden_AutoPlay() switches to; child 2 is
  // off in both. With fewer than three children the faces are left alone.
  if (btn_AutoPlay && btn_AutoPlay->ChildCount() >= 3) {
    btn_AutoPlay->Child(0)->SetActive(true);
    btn_AutoPlay->Child(1)->SetActive(false);
    btn_AutoPlay->Child(2)->SetActive(false);
  }
  if (btnCheat) btnCheat->SetActive(gm && gm->onCheat);
  for (eng::GameObject* t : objTitle)
    if (t) t->SetActive(false);
  if (txt_Value_Coin && gm) txt_Value_Coin->text = GameManager::Convert_Coin(gm->valueCoin);
  LoadDataBooster();
}

// --- Coins ---------------------------------------------------------------------------------------

void UIManager::Change_Value_Coin(int value, bool useEff, eng::Vec3 posIns) {
  GameManager* gm = GameManager::Of(GetEngine());
  if (!gm) return;
  if (useEff) {
    // The count-up starts from the wallet before this gain, hence the copy ahead of
    // gm->Change_Value_Coin(). A gain during a running count keeps coinOld: from 100, a gain of 20
    // and, at 105 on the label, another of 10 carry on from 105 to 130.
    if (!changeTextCoin) {
      coinOld = gm->valueCoin;
      changeTextCoin = true;
    }
    gm->ShowEffCoin(posIns);
    gm->Change_Value_Coin(value);
    Fly_Coin(posIns, value);
  } else {
    // Purchases pay this way: the run report counts what was really taken (coins stop at 0).
    if (value < 0)
      if (GameServices* services = GameServices::Find(GetEngine()))
        services->coinsSpent += std::min(-value, gm->valueCoin);
    // Comes after the coinsSpent sum, which needs the wallet as it was: a charge of 50 against 30
    // coins counts as 30.
    gm->Change_Value_Coin(value);
    if (txt_Value_Coin) txt_Value_Coin->text = GameManager::Convert_Coin(gm->valueCoin);
  }
}

void UIManager::Update() {
  eng::Input& input = GetEngine().GetInput();
  // While the game is paused in the background its overlay is the top panel: back is its own.
  if (input.ActionWentDown(actions::kBack) && !GetEngine().TimeHeld()) {
    input.ConsumeAction(actions::kBack);
    Back();
  }
  if (!changeTextCoin) return;
  GameManager* gm = GameManager::Of(GetEngine());
  if (!gm) return;
  // One coin is added per step and at most one step is made per frame, so going from 100 to 150
  // takes at least 50 frames. The timer is put back to 0 when a count ends, which lets the next
  // one take its first step without delay.
  timeChangeTextCoin -= GetEngine().DeltaTime();
  if (timeChangeTextCoin > 0) return;
  if (coinOld < INT_MAX) coinOld += 1;  // a full wallet counts up to its last coin, never past
  if (txt_Value_Coin) txt_Value_Coin->text = GameManager::Convert_Coin(coinOld);
  if (coinOld < gm->valueCoin) {
    timeChangeTextCoin = TuningOf(GetEngine()).timeBaseChangeTextCoin;
  } else {
    // Writes the real total over the last step, since coins may have been spent during the count:
    // with coinOld at 106 and 80 in the wallet, the label ends on 80.
    if (txt_Value_Coin) txt_Value_Coin->text = GameManager::Convert_Coin(gm->valueCoin);
    timeChangeTextCoin = 0;
    changeTextCoin = false;
  }
}

void UIManager::Fly_Coin(eng::Vec3 worldPos, int value) {
  // Decoration only: the coins are credited before this call, so leaving early for a missing
  // camera, target or template costs the player nothing. Losses and zero send no icons.
  if (value <= 0 || !coinTarget || !parentEffect) return;
  eng::UiSystem* ui = eng::UiSystem::Of(GetEngine());
  eng::Camera* cam = eng::Camera::Main(GetEngine());
  if (!ui || !cam || !GetEngine().HasTemplate(effectUiCoin)) return;
  eng::GameObject* obj = GetEngine().Pool().Spawn(effectUiCoin, {}, {}, parentEffect);
  if (!obj) return;
  auto* effect = obj->GetComponent<Effect_UI_Manager>();
  auto* rt = obj->GetComponent<eng::RectTransform>();
  if (!effect || !rt) {
    GetEngine().Pool().Despawn(obj);
    return;
  }
  // Board point -> window pixel (main camera) -> canvas pixel.
  rt->SetCanvasPivot(ui->WindowToCanvas(cam->WorldToScreen(worldPos)));
  // No label is given: the counter's own count-up shows the value; the icons only pulse it.
  effect->Show_Eff_Ui(sprCoinFly, std::min(value, kMaxFlyingCoins), coinTarget, anim_CoinTarget, nullptr, 0,
                      value, nullptr, nullptr);
}

void UIManager::LoseCoin() {
  if (anim_LoseCoin) anim_LoseCoin->Play("LoseCoin");
}

// --- Booster bar ---------------------------------------------------------------------------------

void UIManager::LoadDataBooster() {
  eng::Store* store = GameServices::Find(GetEngine()) ? GameServices::Of(GetEngine()).store : nullptr;
  // The order sets the booster index used across the bar: 0 sort, 1 shuffle, 2 VIP slot, 3
  // Auto-play. Moving an entry would attach a stored count to another button.
  const std::string* keys[4] = {&KeySave::number_BoosterSort, &KeySave::number_BoosterShuffle,
                                &KeySave::number_BoosterVipSlot, &KeySave::number_BoosterAutoPlay};
  for (int i = 0; i < 4; ++i)
    numberBooster[static_cast<size_t>(i)] =
        store ? ReadStored(*store, *keys[i], 0, 0, kMaxBoosters, &GetEngine().GetLog()) : 0;
  // Button 2 is reset by hand because OnOffBtnBooster() handles buttons 0 and 1 only.
  if (btnBooster.size() > 2 && btnBooster[2])
    if (auto* img = btnBooster[2]->GetComponent<eng::UiImage>()) img->sprite = sprBtnBooster[0];
  OnOffBtnBooster(true);
  // Stops one short of the end: with four counts it refreshes 0 to 2 and skips Auto-play, which
  // has its own button.
  for (size_t index = 0; index + 1 < numberBooster.size(); ++index) {
    if (index < btnBooster.size() && btnBooster[index]) btnBooster[index]->SetActive(true);
    StateBooster(static_cast<int>(index));
  }
}

void UIManager::StateBooster(int index) {
  // A negative index wraps to a huge size_t, so the one upper bound test turns it away as well.
  auto i = static_cast<size_t>(index);
  if (i >= numberBooster.size()) return;
  bool owned = numberBooster[i] >= 1;
  if (i < objNumber.size() && objNumber[i]) objNumber[i]->SetActive(owned);
  if (i < objAdd.size() && objAdd[i]) objAdd[i]->SetActive(!owned);
  if (i < txt_ValueBooster.size() && txt_ValueBooster[i])
    txt_ValueBooster[i]->text = std::to_string(numberBooster[i]);
}

void UIManager::OnOffBtnBooster(bool onUse) {
  for (size_t i = 0; i < 2 && i < btnBooster.size(); ++i)
    if (btnBooster[i])
      if (auto* img = btnBooster[i]->GetComponent<eng::UiImage>()) img->sprite = sprBtnBooster[onUse ? 0 : 1];
}

void UIManager::Hidden_AutoPlay() {
  // Runs once per level: the flag set at the end blocks repeats, and ShowAutoPlay() too, until
  // LoadLevel() clears it.
  if (on_Hidden_AutoPlay) return;
  if (btn_AutoPlay && btn_AutoPlay->ChildCount() >= 3) {
    btn_AutoPlay->Child(0)->SetActive(false);
    btn_AutoPlay->Child(1)->SetActive(true);
    btn_AutoPlay->Child(2)->SetActive(false);
  }
  GameManager* gm = GameManager::Of(GetEngine());
  if (parentBooster && gm && gm->levelNow >= 2) parentBooster->SetActive(true);
  if (titleAutoPlay) titleAutoPlay->SetActive(false);
  on_Hidden_AutoPlay = true;
}

// --- Panels --------------------------------------------------------------------------------------

eng::GameObject* UIManager::OpenPanel(eng::GameObject*& field, const std::string& path,
                                      eng::GameObject* parent) {
  // field is a reference to the caller's pointer, so the first opening stores the new panel there
  // and later ones just reactivate it. After a failure it stays null and the next call tries
  // again.
  if (!field) {
    if (!GetEngine().HasTemplate(path)) return nullptr;
    field = GetEngine().Instantiate(path, {}, {}, parent ? parent : gameObject());
    if (!field) return nullptr;
    // Keeps what follows the first slash: "UI/PannelMessage" becomes "PannelMessage". Without a
    // slash find() gives npos, npos + 1 wraps to 0 and the whole path is used.
    field->SetName(path.substr(path.find('/') + 1));
  }
  field->SetActive(true);
  return field;
}

void UIManager::ShowWin() {
  CloseSetting();  // a result panel never opens under the settings panel
  OpenPanel(pannelWin, KeySave::path_PannelWin, parentPannel);
  GameManager* gm = GameManager::Of(GetEngine());
  // By now the win has moved levelNow on to the next level: after winning level 5 it is 6, and 5
  // is reported. ShowLose() needs no such step back.
  if (Tidewave_Api::Of(GetEngine()) && gm) Tidewave_Api::Of(GetEngine())->LevelComplete(gm->levelNow - 1);
}

void UIManager::ShowLose() {
  CloseSetting();
  OpenPanel(pannelLose, KeySave::path_PannelLose, parentPannel);
  GameManager* gm = GameManager::Of(GetEngine());
  if (Tidewave_Api::Of(GetEngine()) && gm) Tidewave_Api::Of(GetEngine())->LevelFail(gm->levelNow);
}

void UIManager::ShowMessage(const std::string& message) {
  CloseSetting();
  if (eng::GameObject* panel = OpenPanel(pannelMessage, "UI/PannelMessage", parentPannel))
    if (auto* m = panel->GetComponent<PannelMessage>()) m->Show(message);
}

void UIManager::CloseSetting() {
  // Goes through the panel's own Close(), whose deactivation runs PannelSetting::OnDisable() and
  // so releases the board before another panel opens.
  if (pannelSetting && pannelSetting->ActiveSelf())
    if (auto* s = pannelSetting->GetComponent<PannelSetting>()) s->Close();
}

void UIManager::ShowSetting() {
  if (LevelManager* lm = LM(); lm && lm->onDone) return;
  OpenPanel(pannelSetting, KeySave::path_PannelSetting, gameObject());
}

void UIManager::ShowBuyBooster(int index) {
  if (eng::GameObject* panel = OpenPanel(pannelBuyBooster, KeySave::path_PannelBuyBooster, parentPannel))
    if (auto* shop = panel->GetComponent<PannelBuyBooster>()) shop->LoadTypeBoosterBuy(index);
}

void UIManager::ShowUnlockSlot() {
  OpenPanel(pannelUnlockSlot, KeySave::path_PannelUnlockSlot, parentPannel);
}

void UIManager::ShowAutoPlay() {
  if (on_Hidden_AutoPlay) return;
  // Also refuses while doneMoveFood is false or once the level is done. With no LevelManager at
  // all the panel opens.
  if (LevelManager* lm = LM(); lm && (lm->onDone || !lm->doneMoveFood)) return;
  OpenPanel(pannelAutoPlay, KeySave::path_PannelAutoPlay, parentPannel);
}

// --- Makers' tools ------------------------------------------------------------------------------

void UIManager::ShowCheat() {
  if (!OpenPanel(pannelCheat, KeySave::path_PannelCheat, parentPannel)) return;
  const bool on = GameManager::Of(GetEngine()) && GameManager::Of(GetEngine())->onCheat;
  // Child 0 is the shade; 1 the pass-code view, 2 the cheat controls.
  if (pannelCheat->ChildCount() > 1) pannelCheat->Child(1)->SetActive(!on);
  if (pannelCheat->ChildCount() > 2) pannelCheat->Child(2)->SetActive(on);
}

void UIManager::Check_Show_Cheat() {
  if (GameManager::Of(GetEngine()) && GameManager::Of(GetEngine())->onCheat) return;
  ++coutShowCheat;
  // From a count of 3, each call that gets this far opens the panel, until CheckPassCheat() sets
  // the count to 0.
  if (coutShowCheat >= 3) ShowCheat();
}

void UIManager::CheckPassCheat() {
  GameManager* gm = GameManager::Of(GetEngine());
  // The pass code is a boot value (passCheat); it is compared here and nowhere shown or logged.
  const std::string& passCheat = TuningOf(GetEngine()).passCheat;
  // The match is decided before the field is cleared below. An empty passCheat matches nothing,
  // not even an empty field.
  const bool right = txtPass && gm && !passCheat.empty() && txtPass->text == passCheat;
  // The typed code does not stay in the field (nor on screen) once tested.
  if (txtPass) {
    txtPass->text.clear();
    if (txtPass->label) txtPass->label->text.clear();
  }
  coutShowCheat = 0;
  if (!right) {
    if (pannelCheat) pannelCheat->SetActive(false);
    return;
  }
  // right is true only when gm is set, so gm needs no further null test from here on.
  gm->onCheat = true;
  if (gm->objFps) gm->objFps->SetActive(true);
  if (gm->objDebug) gm->objDebug->SetActive(true);
  if (btnCheat) btnCheat->SetActive(true);
  if (pannelCheat) {
    if (pannelCheat->ChildCount() > 1) pannelCheat->Child(1)->SetActive(false);
    if (pannelCheat->ChildCount() > 2) pannelCheat->Child(2)->SetActive(true);
  }
}

std::optional<int> UIManager::ParseInt32(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  // from_chars skips no spaces and takes no plus sign, and p must reach the end of the text: "-5"
  // passes, while " 5", "+5", "12a" and "3000000000" give nullopt.
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return value;
}

void UIManager::HackCoin() {
  // Not a number (or past 32 bits): nothing changes and the panel stays open to mend it.
  std::optional<int> value = txtCoin ? ParseInt32(txtCoin->text) : std::nullopt;
  if (!value) return;
  // A negative number takes coins and, like a purchase, is added to coinsSpent.
  Change_Value_Coin(*value, false, {});
  if (pannelCheat) pannelCheat->SetActive(false);
}

void UIManager::LoadLevelCheat() {
  GameManager* gm = GameManager::Of(GetEngine());
  std::optional<int> value = txtLevelCheat ? ParseInt32(txtLevelCheat->text) : std::nullopt;
  if (!value || !gm) return;
  // Below level 1 the loop plays level 1; the number shown and later stored is 1 too.
  gm->levelNow = std::max(1, *value);
  // LoadLevel() is given a time, not a level, so levelNow has to be set first.
  gm->LoadLevel(1.0f);
  if (pannelCheat) pannelCheat->SetActive(false);
}

void UIManager::ShowExportLevel() {
  if (pannelCheat) pannelCheat->SetActive(false);
  OpenPanel(pannelExportLevel, KeySave::path_UIExportLevel, parentPannel);
}

void UIManager::Replay(bool checkDone) {
  if (LevelManager* lm = LM(); checkDone && lm && lm->onDone) return;
  if (GameManager::Of(GetEngine())) GameManager::Of(GetEngine())->Show_Transition(true, 0.1f);
}

namespace {
// The close button (the cross) of a panel: shown, usable, the first in drawing order.
RippleButton* FindCloseButton(eng::GameObject* o) {
  // A hidden object ends the search of its whole branch. Otherwise the object itself is tested
  // before its children, depth first, and the first match wins.
  if (!o->ActiveSelf()) return nullptr;
  if (auto* b = o->GetComponent<RippleButton>();
      b && b->btn_Close && b->IsActiveAndEnabled() && b->interactable)
    return b;
  for (eng::GameObject* c : o->Children())
    if (RippleButton* b = FindCloseButton(c)) return b;
  return nullptr;
}
}  // namespace

eng::GameObject* UIManager::TopPanel() const {
  // The settings panel hangs from the HUD itself, after the panels' layer: it draws over them.
  if (pannelSetting && pannelSetting->ActiveInHierarchy()) return pannelSetting;
  if (!parentPannel) return nullptr;
  const auto& panels = parentPannel->Children();
  // Later children are drawn over earlier ones, so the search runs from the back and the first
  // active panel is the topmost.
  for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    if ((*it)->ActiveInHierarchy()) return *it;
  return nullptr;
}

bool UIManager::Back() {
  eng::GameObject* top = TopPanel();
  if (!top) {
    const bool wasShown = pannelSetting && pannelSetting->ActiveInHierarchy();
    ShowSetting();
    // ShowSetting() declines on a finished level, so success is read from the panel's state and
    // not assumed.
    return !wasShown && pannelSetting && pannelSetting->ActiveInHierarchy();
  }
  if (RippleButton* close = FindCloseButton(top)) {
    // Presses the cross as a tap would, so its click sound, invokeOnce rule and onClick actions
    // all apply.
    close->OnPointerClick();
    return true;
  }
  if (top == pannelCheat) {  // the makers' panel has no cross: Esc is its way out
    top->SetActive(false);
    return true;
  }
  // A top panel with no usable cross stays open, and the press does not reach the panels beneath
  // it.
  return false;
}

std::vector<std::string> UIManager::ShownPanels() const {
  std::vector<std::string> out;
  std::pair<const char*, eng::GameObject*> panels[] = {{"win", pannelWin},
                                                       {"lose", pannelLose},
                                                       {"setting", pannelSetting},
                                                       {"buyBooster", pannelBuyBooster},
                                                       {"unlockSlot", pannelUnlockSlot},
                                                       {"autoPlay", pannelAutoPlay},
                                                       {"cheat", pannelCheat},
                                                       {"exportLevel", pannelExportLevel},
                                                       {"message", pannelMessage}};
  for (auto& [name, obj] : panels)
    if (obj && obj->ActiveInHierarchy()) out.emplace_back(name);
  return out;
}

// --- Titles --------------------------------------------------------------------------------------

void UIManager::Show_ObjTitle(int index) {
  auto i = static_cast<size_t>(index);
  if (i >= objTitle.size() || !objTitle[i]) return;
  // A title already on screen is left to run out; asking again does not restart its time.
  if (objTitle[i]->ActiveInHierarchy()) return;
  StartSequence(Delay_Title(index));
}

eng::Sequence UIManager::Delay_Title(int index) {
  auto i = static_cast<size_t>(index);
  // Held as an ObjectRef because the title may be destroyed during the wait; Get() is tested
  // afterwards. objTitle is indexed without a bounds test, so the caller has to check the index,
  // as Show_ObjTitle() does.
  eng::ObjectRef title = objTitle[i];
  for (size_t k = 0; k < objTitle.size(); ++k)
    if (objTitle[k]) objTitle[k]->SetActive(k == i);
  co_await eng::Seconds(1.49);
  if (eng::GameObject* t = title.Get()) t->SetActive(false);
}

void UIManager::OnOffUI() {
  // Only a fully hidden HUD comes back; any other opacity (a fade half done) hides it.
  if (canvasGroup) canvasGroup->alpha = canvasGroup->alpha == 0 ? 1.0f : 0.0f;
}

// --- Screen anchors ------------------------------------------------------------------------------

void UIManager::RefreshScreenAnchors() {
  eng::Camera* cam = eng::Camera::Main(GetEngine());
  if (!cam) return;
  float w = static_cast<float>(GetEngine().ScreenWidth());
  float h = static_cast<float>(GetEngine().ScreenHeight());
  // The board's bottom wall stands just above the booster bar. The bar's place is read from the
  // layout even while it is hidden (level 1), so every level gets the same board.
  float bottom = h * 0.88f;
  eng::UiSystem* ui = eng::UiSystem::Of(GetEngine());
  eng::RectTransform* bar = parentBooster ? parentBooster->GetComponent<eng::RectTransform>() : nullptr;
  // y grows downwards, so taking away the gap moves the point up: a bar top at canvas y 1700 with
  // a gap of 20 gives 1680, then converted to window pixels. Without a bar or UI system the
  // fallback of 0.88 stands, 880 on a window 1000 high.
  if (ui && bar) bottom = ui->CanvasToWindow({0, bar->CanvasRect().y - bottomAnchorGap}).y;
  if (posLeft) posLeft->SetPosition(cam->ScreenToWorld({0, h * 0.5f}, 10));
  if (posRight) posRight->SetPosition(cam->ScreenToWorld({w, h * 0.5f}, 10));
  if (posBottom) posBottom->SetPosition(cam->ScreenToWorld({w * 0.5f, bottom}, 10));
}

}  // namespace game

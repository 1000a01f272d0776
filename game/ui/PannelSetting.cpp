/*
 * Keeps a set of switches in step with their on and off faces and holds the board while the panel
 * is active. Start() reads the stored states and draws them; each ChangeState method then flips
 * its value, redraws its faces and hands the change on to AudioManager or ColorBlindMode.
 * OnEnable() and OnDisable() form a pair on GameManager's flags, so whatever deactivates the panel
 * also releases the board.
 */
#include "game/ui/PannelSetting.h"

#include "game/core/StoredValue.h"

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/gameplay/ColorBlindMode.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// state follows the stored form, 0 for on: 0 shows the on face, and 1 or another nonzero value the
// off face.
void ShowFaces(int state, eng::GameObject* on, eng::GameObject* off) {
  if (on) on->SetActive(state == 0);
  if (off) off->SetActive(state != 0);
}

void ShowNote(PannelSetting& p, const char* title, const char* body) {
  if (p.txtInfoTitle) p.txtInfoTitle->text = title;
  if (p.txtInfoBody) p.txtInfoBody->text = body;
  if (p.obj_Main) p.obj_Main->SetActive(false);
  if (p.obj_Info) p.obj_Info->SetActive(true);
}

int Flipped(int state) {
  return state == 0 ? 1 : 0;
}

bool AutoPlayRunning(eng::Engine& e) {
  LevelManager* lm = LevelManager::Of(e);
  return lm && lm->on_UseBooster_AutoPlay;
}
}  // namespace

void PannelSetting::Awake() {
  uiManager = UIManager::Of(GetEngine());
}

void PannelSetting::Start() {
  GameServices* services = GameServices::Find(GetEngine());
  // Without services or a store the three audio switches fall back to 0, which is on.
  eng::Store* store = services ? services->store : nullptr;
  eng::Log* log = &GetEngine().GetLog();
  useMusic = store ? ReadStored(*store, KeySave::onOffMusic, 0, 0, 1, log) : 0;
  useSound = store ? ReadStored(*store, KeySave::onOffSound, 0, 0, 1, log) : 0;
  useRung = store ? ReadStored(*store, KeySave::onOffRung, 0, 0, 1, log) : 0;
  OnOffMusic();
  OnOffSound();
  OnOffRung();
  useColorBlind = ColorBlindMode::IsOn(GetEngine()) ? 1 : 0;
  OnOffColorBlind();
}

void PannelSetting::OnEnable() {
  // Always opens on the switches, whatever view it was closed on.
  if (obj_Main) obj_Main->SetActive(true);
  if (obj_Info) obj_Info->SetActive(false);
  if (obj_Home) obj_Home->SetActive(false);
  GameManager* gm = GameManager::Of(GetEngine());
  if (!gm) return;
  if (AutoPlayRunning(GetEngine())) gm->PauseLevel();
  gm->lockAllSnake = true;
  gm->onMoveBangChuyen = false;
}

void PannelSetting::OnDisable() {
  GameManager* gm = GameManager::Of(GetEngine());
  if (!gm) return;
  // Tested afresh here, not remembered from OnEnable(), so the pause and the continue pair up as
  // long as on_UseBooster_AutoPlay keeps its value while the panel is open.
  if (AutoPlayRunning(GetEngine())) gm->ContinueLevel();
  gm->lockAllSnake = false;
  gm->onMoveBangChuyen = true;
}

void PannelSetting::ChangeStateMusic() {
  useMusic = Flipped(useMusic);
  OnOffMusic();
  // The call carries no state, so the panel's value and the audio manager's are changed side by
  // side and have to agree beforehand.
  if (AudioManager::Of(GetEngine())) AudioManager::Of(GetEngine())->ChangeStateMusic();
}

void PannelSetting::ChangeStateSound() {
  useSound = Flipped(useSound);
  OnOffSound();
  if (AudioManager::Of(GetEngine())) AudioManager::Of(GetEngine())->ChangeStateSound();
}

void PannelSetting::ChangeStateRung() {
  useRung = Flipped(useRung);
  OnOffRung();
  if (AudioManager::Of(GetEngine())) AudioManager::Of(GetEngine())->ChangeStateRung();
}

void PannelSetting::ChangeStateColorBlind() {
  useColorBlind = useColorBlind != 0 ? 0 : 1;
  OnOffColorBlind();
  ColorBlindMode::Set(GetEngine(), useColorBlind != 0);
}

void PannelSetting::OnOffMusic() {
  ShowFaces(useMusic, obj_On_Music, obj_Off_Music);
}

void PannelSetting::OnOffSound() {
  ShowFaces(useSound, obj_On_Sound, obj_Off_Sound);
}

void PannelSetting::OnOffRung() {
  ShowFaces(useRung, obj_On_Rung, obj_Off_Rung);
}

void PannelSetting::OnOffColorBlind() {
  // Colour-blind mode counts 1 as on while ShowFaces() expects 0, so the value is turned round: 1
  // goes in as 0 and lights the on face.
  ShowFaces(useColorBlind != 0 ? 0 : 1, obj_On_ColorBlind, obj_Off_ColorBlind);
}

void PannelSetting::Replay() {
  UIManager* ui = uiManager ? uiManager : UIManager::Of(GetEngine());
  if (ui) ui->Replay(true);
  // Closes even when Replay(true) declines because the level is done; deactivating also runs
  // OnDisable(), which lifts the hold on the board.
  gameObject()->SetActive(false);
}

void PannelSetting::Close() {
  gameObject()->SetActive(false);
}

void PannelSetting::Home() {
  GameManager* gm = GameManager::Of(GetEngine());
  if (txtHomeLevel && gm) txtHomeLevel->text = "LEVEL " + std::to_string(gm->levelNow);
  // The panel itself stays active under the title, so OnDisable() does not run and the level
  // remains held until Play() closes it.
  if (obj_Home) obj_Home->SetActive(true);
}

void PannelSetting::Play() {
  if (obj_Home) obj_Home->SetActive(false);
  Close();
}

void PannelSetting::RateUs() {
  ShowNote(*this, "THANK YOU!",
           "Enjoying Snake Belt?\nTell a friend about it:\nthat is the best rating of all.");
}

void PannelSetting::Policy() {
  ShowNote(
      *this, "PRIVACY",
      "Your progress and settings stay\non this device, in settings.db.\nProgress events are written\nto "
      "analytics.jsonl beside it.\nNothing is sent anywhere.");
}

void PannelSetting::Restore() {
  ShowNote(*this, "RESTORE",
           "Nothing to restore: Snake Belt\nsells nothing for money.\nYour coins and boosters\nare kept on "
           "this device.");
}

void PannelSetting::InfoBack() {
  if (obj_Info) obj_Info->SetActive(false);
  if (obj_Main) obj_Main->SetActive(true);
}

}  // namespace game
